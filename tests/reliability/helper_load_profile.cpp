// Loads the profile of DIR as start-up does and prints what it found:
//   ms <milliseconds LoadProfile took>
//   field<k> <length> <the first 16 bytes, UTF-8 as hex>
//   helper_load_profile DIR
#include "profile/ModMain.h"
#include "profile/ProfileStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: helper_load_profile DIR\n");
        return 2;
    }
    ModMain m;
    m.App_Path = QString::fromLocal8Bit(argv[1]);
    QElapsedTimer timer;
    timer.start();
    LoadProfile(m);
    const qint64 ms = timer.elapsed();
    std::printf("ms %lld\n", static_cast<long long>(ms));
    for (int k = 0; k < kProfileValueCount; ++k) {
        const QString& v = m.Prof_Data[static_cast<std::size_t>(k)];
        std::printf("field%d %lld %s\n", k + 1, static_cast<long long>(v.size()),
                    v.left(16).toUtf8().toHex().constData());
    }
    return 0;
}
