#include "profile/ProfileLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#endif

namespace {

QString profilePathIn(const QString& folder)
{
    return QDir(folder).filePath(QString::fromUtf16(kProfileFileName));
}

}  // namespace

QString appFolderPath(const QString& appPath)
{
    if (appPath.isEmpty() || appPath.endsWith(u':'))
        return appPath + u'/';
    return appPath;
}

FolderAccess probeFolderAccess(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return FolderAccess::NoFolder;
    // A hidden name that no "*.dat" listing can pick up, unique per process,
    // created exclusively and removed again.
    const QString pattern = QDir(folder).filePath(QStringLiteral(".soruveka-write-test-XXXXXX"));
#ifdef Q_OS_UNIX
    // Only a refusal of the right to write makes an installed copy. A folder
    // that is full (no block, no inode, quota) or failing is still the user's
    // own: its profile stays there, and a save meets and reports the failure
    // instead of going elsewhere unseen.
    QByteArray name = QFile::encodeName(pattern);
    const int fd = ::mkstemp(name.data());
    if (fd >= 0) {
        ::close(fd);
        ::unlink(name.constData());
        return FolderAccess::Writable;
    }
    return (errno == EACCES || errno == EPERM || errno == EROFS) ? FolderAccess::NotWritable
                                                                 : FolderAccess::Writable;
#else
    QTemporaryFile probe(pattern);
    return probe.open() ? FolderAccess::Writable : FolderAccess::NotWritable;
#endif
}

QString perUserProfileFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return QString();
    return QDir(base).filePath(QString::fromUtf16(kPerUserFolderName));
}

ProfileLocation resolveProfileLocation(const QString& appPath, FolderAccess access, const QString& perUserFolder)
{
    const QString appFolder = appFolderPath(appPath);
    if (access != FolderAccess::NotWritable || perUserFolder.isEmpty())
        return ProfileLocation{QStringList{appFolder}, profilePathIn(appFolder)};
    return ProfileLocation{QStringList{perUserFolder, appFolder}, profilePathIn(perUserFolder)};
}

ProfileLocation resolveProfileLocation(const QString& appPath)
{
    const FolderAccess access = probeFolderAccess(appFolderPath(appPath));
    if (access != FolderAccess::NotWritable)
        return resolveProfileLocation(appPath, access, QString());
    const QString perUser = perUserProfileFolder();
    if (!perUser.isEmpty())
        QDir().mkpath(perUser);
    return resolveProfileLocation(appPath, access, perUser);
}
