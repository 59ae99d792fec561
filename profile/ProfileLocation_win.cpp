// Where an installed copy is recognised and where per-user data lives, on Windows.
#include "profile/ProfileLocation.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <array>

namespace {

// A known folder of the system ("C:/Program Files"), or an empty text.
QString knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = QDir::cleanPath(QDir::fromNativeSeparators(QString::fromWCharArray(path)));
    CoTaskMemFree(path);
    return folder;
}

// Whether `folder` is `parent` or lies inside it; Windows' file names ignore case.
bool isWithin(const QString& folder, const QString& parent)
{
    if (parent.isEmpty())
        return false;
    if (folder.compare(parent, Qt::CaseInsensitive) == 0)
        return true;
    const QString withSeparator = parent.endsWith(u'/') ? parent : parent + u'/';
    return folder.startsWith(withSeparator, Qt::CaseInsensitive);
}

// The roaming application-data folder (%APPDATA%), which follows the user from
// machine to machine as the profile should: the variable when it names an
// absolute path (it always does in a user's session), else the known folder.
QString roamingDataFolder()
{
    const QString variable = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    if (!variable.isEmpty() && QDir::isAbsolutePath(variable) && !variable.startsWith(QStringLiteral("//?/")))
        return QDir::cleanPath(variable);
    return knownFolder(FOLDERID_RoamingAppData);
}

}  // namespace

QString perUserFolderVariable()
{
    return QStringLiteral("APPDATA");
}

CopyKind copyKindOf(const QString& appFolder)
{
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(appFolder));
    // The installer leaves its marker beside the program wherever it was told to
    // install; a copy under Program Files is installed even without one, since a
    // standard user cannot write there.
    if (QFileInfo(QDir(folder).filePath(QString::fromUtf16(kInstalledMarkerName))).isFile())
        return CopyKind::Installed;
    const std::array<QString, 2> programFolders{knownFolder(FOLDERID_ProgramFiles), knownFolder(FOLDERID_ProgramFilesX86)};
    for (const QString& programs : programFolders) {
        if (isWithin(folder, programs))
            return CopyKind::Installed;
    }
    return CopyKind::Portable;
}

QString perUserProfileFolder()
{
    const QString base = roamingDataFolder();
    if (base.isEmpty())
        return QString();
    return QDir(base).filePath(QString::fromUtf16(kPerUserFolderName));
}
