#include "profile/ProfileLocation.h"

#include "base/AppId.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <iterator>

namespace {

// The folders of an install tree that hold programs.
constexpr QStringView kBinFolderNames[] = {u"bin", u"games"};

QString profilePathIn(const QString& folder)
{
    return QDir(folder).filePath(QString::fromUtf16(kProfileFileName));
}

#ifdef Q_OS_UNIX
// An environment variable that holds an absolute path; XDG treats a relative one as unset.
QString absolutePathFrom(const char* variable)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.startsWith(u'/'))
        return QString();
    return QDir::cleanPath(value);
}
#endif

// The per-user data folder, or an empty text when the environment names none.
QString perUserDataFolder()
{
#ifdef Q_OS_UNIX
    // QStandardPaths puts "/" in place of a missing HOME, which would give
    // "//.local/share" and a profile nobody looks for.
    const QString dataHome = absolutePathFrom("XDG_DATA_HOME");
    if (!dataHome.isEmpty())
        return dataHome;
    const QString home = absolutePathFrom("HOME");
    if (home.isEmpty())
        return QString();
    return QDir::cleanPath(home + QStringLiteral("/.local/share"));
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
}

}  // namespace

QString appFolderPath(const QString& appPath)
{
    if (appPath.isEmpty() || appPath.endsWith(u':'))
        return appPath + u'/';
    return appPath;
}

CopyKind copyKindOf(const QString& appFolder)
{
    const QFileInfo folder(QDir::cleanPath(appFolder));
    const QString name = folder.fileName();
    if (std::find(std::begin(kBinFolderNames), std::end(kBinFolderNames), name) == std::end(kBinFolderNames))
        return CopyKind::Portable;
    const QString entry = QDir(folder.filePath())
                              .filePath(QStringLiteral("../share/applications/") + QString::fromUtf16(kDesktopEntryFileName));
    return QFileInfo(QDir::cleanPath(entry)).isFile() ? CopyKind::Installed : CopyKind::Portable;
}

QString perUserProfileFolder()
{
    const QString base = perUserDataFolder();
    if (base.isEmpty())
        return QString();
    return QDir(base).filePath(QString::fromUtf16(kPerUserFolderName));
}

ProfileLocation resolveProfileLocation(const QString& appPath, CopyKind kind, const QString& perUserFolder)
{
    const QString appFolder = appFolderPath(appPath);
    if (kind == CopyKind::Portable)
        return ProfileLocation{QStringList{appFolder}, profilePathIn(appFolder), ProfileLocation::Folder::Existing};
    if (perUserFolder.isEmpty())
        return ProfileLocation{QStringList{appFolder}, QString(), ProfileLocation::Folder::CreatedOnSave};
    return ProfileLocation{QStringList{perUserFolder, appFolder}, profilePathIn(perUserFolder),
                           ProfileLocation::Folder::CreatedOnSave};
}

ProfileLocation resolveProfileLocation(const QString& appPath)
{
    const CopyKind kind = copyKindOf(appFolderPath(appPath));
    return resolveProfileLocation(appPath, kind, kind == CopyKind::Installed ? perUserProfileFolder() : QString());
}
