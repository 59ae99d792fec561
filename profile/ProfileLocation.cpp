/*
 * Works out where the profile is read and saved by joining paths alone, once the kind of copy and
 * the per-user folder are known.
 */
#include "profile/ProfileLocation.h"

#include <QDir>

namespace {

QString profilePathIn(const QString& folder)
{
    return QDir(folder).filePath(QString::fromUtf16(kProfileFileName));
}

}  // namespace

QString appFolderPath(const QString& appPath)
{
    // "" becomes "/" and "C:" becomes "C:/".
    if (appPath.isEmpty() || appPath.endsWith(u':'))
        return appPath + u'/';
    return appPath;
}

ProfileLocation resolveProfileLocation(const QString& appPath, CopyKind kind, const QString& perUserFolder)
{
    const QString appFolder = appFolderPath(appPath);
    if (kind == CopyKind::Portable)
        return ProfileLocation{QStringList{appFolder}, profilePathIn(appFolder), ProfileLocation::Folder::Existing};
    // The empty write path makes saveTo refuse before it tries to create a folder.
    if (perUserFolder.isEmpty())
        return ProfileLocation{QStringList{appFolder}, QString(), ProfileLocation::Folder::CreatedOnSave};
    // LoadProfile stops at the first folder holding the file, so the user's own save must come
    // before the shipped one.
    return ProfileLocation{QStringList{perUserFolder, appFolder}, profilePathIn(perUserFolder),
                           ProfileLocation::Folder::CreatedOnSave};
}

ProfileLocation resolveProfileLocation(const QString& appPath)
{
    const CopyKind kind = copyKindOf(appFolderPath(appPath));
    // A portable copy never uses the per-user folder, so it is not looked up.
    return resolveProfileLocation(appPath, kind, kind == CopyKind::Installed ? perUserProfileFolder() : QString());
}
