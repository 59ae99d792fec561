// Drives the profile store from the command line, for the packaging tests that
// must run it inside a folder the user cannot write:
//   profile_roundtrip <app folder> load            prints the eight values, one a line
//   profile_roundtrip <app folder> save v1 ... v8  saves them; prints the path written
//                                                  (empty when there was none); on a
//                                                  failure the reason and "errno <n>"
//                                                  go to the standard error
// Exit status 0 on success, 1 when the save failed, 2 on wrong use.
#include "profile/ModMain.h"
#include "profile/ProfileStore.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    ModMain m;
    if (args.size() < 3)
        return 2;
    m.App_Path = appPathFromFolder(args.at(1));
    if (args.at(2) == u"load" && args.size() == 3) {
        LoadProfile(m);
        for (const QString& value : m.Prof_Data)
            std::printf("%s\n", value.toUtf8().constData());
        return 0;
    }
    if (args.at(2) == u"save" && args.size() == 3 + kProfileValueCount) {
        ProfileTexts values;
        for (int k = 0; k < kProfileValueCount; ++k)
            values[static_cast<std::size_t>(k)] = args.at(3 + k);
        const SaveResult result = SaveProfile(m, values);
        std::printf("%s\n", result.path.toUtf8().constData());
        if (!result.ok)
            std::fprintf(stderr, "%s\nerrno %d\n", result.reason.toUtf8().constData(), result.systemError);
        return result.ok ? 0 : 1;
    }
    return 2;
}
