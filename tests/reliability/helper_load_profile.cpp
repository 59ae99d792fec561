// Loads the profile of DIR as start-up does and prints what it found:
//   read <bytes that the load read, from any file; 0 where the system keeps no count>
//   peak <the peak memory of the program so far, KiB>
//   field<k> <length> <the first 16 bytes, UTF-8 as hex>
//   helper_load_profile DIR
#include "ProcessFigures.h"

#include "profile/ModMain.h"
#include "profile/ProfileStore.h"

#include <QCoreApplication>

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
    long long askingBytes = 0;
    long long unused = 0;
    const long long before = ProcessFigures::bytesReadSoFar(askingBytes);
    LoadProfile(m);
    const long long after = ProcessFigures::bytesReadSoFar(unused);
    const long long peak = ProcessFigures::peakKiB();
    if (before < 0 || after < 0 || peak < 0) {
        std::fprintf(stderr, "helper_load_profile: the system gives no count of the bytes read or no peak memory\n");
        return 1;
    }
    std::printf("read %lld\n", after - before - askingBytes);
    std::printf("peak %lld\n", peak);
    for (int k = 0; k < kProfileValueCount; ++k) {
        const QString& v = m.Prof_Data[static_cast<std::size_t>(k)];
        std::printf("field%d %lld %s\n", k + 1, static_cast<long long>(v.size()),
                    v.left(16).toUtf8().toHex().constData());
    }
    return 0;
}
