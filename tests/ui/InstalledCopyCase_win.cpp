#include "InstalledCopyCase.h"

#include "profile/ProfileLocation.h"

#include <windows.h>

namespace {

// The system's own text for a Win32 error, as the save reports it (qt_error_string
// would read the numbers that are also errno values as those).
QString systemText(DWORD error)
{
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
        reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const QString text = length > 0 ? QString::fromWCharArray(buffer, static_cast<qsizetype>(length)).trimmed() : QString();
    ::LocalFree(buffer);
    return text;
}

}  // namespace

// An installed copy: the installer's marker beside the program (a copy under Program
// Files counts as installed as well; the test does not write there). The per-user
// folder lies under %APPDATA%. An APPDATA that is unset or relative is no failure on
// Windows: the system's own roaming folder is asked instead (tst_profilelocation), so
// the cases here are an APPDATA whose folder cannot be made.
QList<InstalledCopyCase> installedCopyCases()
{
    const QString test = QString::fromUtf16(InstalledCopyCase::kTestFolder);
    const QStringList install{test + QStringLiteral("/prefix/bin/") + QString::fromUtf16(kInstalledMarkerName)};
    const QString bin = test + QStringLiteral("/prefix/bin");

    InstalledCopyCase fileInTheWay;
    fileInTheWay.name = "a regular file where the per-user folder's parent should be";
    fileInTheWay.files = install + QStringList{test + QStringLiteral("/plain")};
    fileInTheWay.appFolder = bin;
    fileInTheWay.environment = {{"APPDATA", test + QStringLiteral("/plain")}};
    fileInTheWay.profile = test + QStringLiteral("/plain/soruveka/Loto.dat");
    fileInTheWay.failedAt = test + QStringLiteral("/plain");
    fileInTheWay.systemTexts = {systemText(ERROR_DIRECTORY)};

    // A roaming profile redirected to a drive that is not there (a network drive that
    // is not connected): the first folder on the way is named.
    InstalledCopyCase driveGone;
    driveGone.name = "APPDATA on a drive that is not there";
    driveGone.files = install;
    driveGone.absent = {QStringLiteral("B:/")};
    driveGone.appFolder = bin;
    driveGone.environment = {{"APPDATA", QStringLiteral("B:\\Users\\u\\AppData\\Roaming")}};
    driveGone.profile = QStringLiteral("B:/Users/u/AppData/Roaming/soruveka/Loto.dat");
    driveGone.failedAt = QStringLiteral("B:/Users");
    // Windows says the path is not found; Wine, that the file is not.
    driveGone.systemTexts = {systemText(ERROR_PATH_NOT_FOUND), systemText(ERROR_FILE_NOT_FOUND)};

    return {fileInTheWay, driveGone};
}
