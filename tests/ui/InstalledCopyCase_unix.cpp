#include "InstalledCopyCase.h"

#include "base/AppId.h"

#include <cerrno>

// An installed copy: the program's folder is bin/ beside the desktop entry under share/.
QList<InstalledCopyCase> installedCopyCases()
{
    const QString test = QString::fromUtf16(InstalledCopyCase::kTestFolder);
    const QStringList install{test + QStringLiteral("/prefix/share/applications/") + QString::fromUtf16(kDesktopEntryFileName)};
    const QString bin = test + QStringLiteral("/prefix/bin");

    InstalledCopyCase fileInTheWay;
    fileInTheWay.name = "a regular file where the per-user folder's parent should be";
    fileInTheWay.files = install + QStringList{test + QStringLiteral("/plain")};
    fileInTheWay.appFolder = bin;
    fileInTheWay.environment = {{"XDG_DATA_HOME", test + QStringLiteral("/plain/share")}, {"HOME", test + QStringLiteral("/home")}};
    fileInTheWay.profile = test + QStringLiteral("/plain/share/soruveka/Loto.dat");
    fileInTheWay.failedAt = test + QStringLiteral("/plain");
    fileInTheWay.systemTexts = {qt_error_string(ENOTDIR)};

    // Without XDG_DATA_HOME and HOME there is nowhere to save, and the box says which
    // variable was looked for.
    InstalledCopyCase noHome;
    noHome.name = "no home folder at all";
    noHome.files = install;
    noHome.appFolder = bin;
    noHome.environment = {{"XDG_DATA_HOME", QString()}, {"HOME", QString()}};
    noHome.failedAt = QStringLiteral("HOME");
    noHome.systemTexts = {qt_error_string(ENOENT)};

    return {fileInTheWay, noHome};
}
