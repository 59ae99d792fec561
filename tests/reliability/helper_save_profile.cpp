// Saves eight values as the settings window's Save does, for tests that must run the
// store as another user (under setpriv), and prints the outcome:
//   ok <1|0>
//   failure <the SaveFailure, as a number>
//   errno <the system's code, 0 for none>
//   text <the box's text, line breaks as " | ">
//   helper_save_profile DIR v1 ... v8
// Exit status 0 when saved, 1 when not, 2 on wrong use.
#include "profile/ModMain.h"
#include "profile/ProfileStore.h"
#include "profile/SaveFailureText.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2 + kProfileValueCount) {
        std::fprintf(stderr, "usage: helper_save_profile DIR v1 ... v8\n");
        return 2;
    }
    ModMain m;
    m.App_Path = appPathFromFolder(args.at(1));
    ProfileTexts values;
    for (int k = 0; k < kProfileValueCount; ++k)
        values[static_cast<std::size_t>(k)] = args.at(2 + k);
    const SaveResult result = SaveProfile(m, values);
    std::printf("ok %d\nfailure %d\nerrno %d\ntext %s\n", result.ok ? 1 : 0, static_cast<int>(result.failure), result.systemError,
                saveFailureText(result).replace(QStringLiteral("\r\n"), QStringLiteral(" | ")).toUtf8().constData());
    return result.ok ? 0 : 1;
}
