#include "profile/ProfileStore.h"

#include "profile/ModMain.h"
#include "profile/ProfileFormat.h"
#include "profile/ProfileLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool isSeparator(QChar c)
{
    // On Unix a backslash is an ordinary character of a file name.
    return c == u'/' || (QDir::separator() == u'\\' && c == u'\\');
}

}  // namespace

QString appPathFromFolder(const QString& folder)
{
    QString path = folder;
    while (!path.isEmpty() && isSeparator(path.back()))
        path.chop(1);
    return path;
}

QString appFilePath(const QString& appPath, const QString& fileName)
{
    return QDir(appFolderPath(appPath)).filePath(fileName);
}

QString findProfileFile(const QString& folder)
{
    const QString name = QString::fromUtf16(kProfileFileName);
    // The listing, not a bare existence check, keeps the match case-sensitive on
    // file systems that are not; without QDir::Hidden and QDir::System it yields
    // plain, visible files only.
    const QDir dir(folder);
    const QStringList found = dir.entryList(QStringList{name}, QDir::Files | QDir::CaseSensitive);
    if (!found.contains(name, Qt::CaseSensitive))
        return QString();
    // The filter lets through a symbolic link to a FIFO or a device; opening a
    // FIFO without a writer would block start-up for ever.
    const QString path = dir.filePath(name);
    if (!QFileInfo(path).isFile())
        return QString();
    return path;
}

ProfileTexts readProfileFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ProfileTexts{};
    return ProfileFormat::parse(file.read(ProfileFormat::kMaxLineBytes)).values;
}

SaveResult writeProfileFile(const QString& path, const ProfileTexts& values)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return SaveResult{false, path, file.errorString()};

    // QSaveFile commits whatever reached the disk unless told otherwise, so a
    // short write (a full disk) must cancel explicitly to keep the old file.
    const QByteArray line = ProfileFormat::format(values);
    const qint64 written = file.write(line);
    if (written != line.size() || !file.flush()) {
        // A flush that got part of the line onto the disk fails without the system's
        // reason ("Unknown error"); flushing the rest once more fails with it.
        if (file.error() == QFileDevice::WriteError)
            file.flush();
        const QString reason = file.errorString();
        file.cancelWriting();
        file.commit();
        return SaveResult{false, path, reason};
    }
    if (!file.commit())
        return SaveResult{false, path, file.errorString()};
    return SaveResult{true, path, QString()};
}

void LoadProfile(ModMain& m)
{
    m.File_Data = ProfileTexts{};
    for (const QString& folder : resolveProfileLocation(m.App_Path).readFolders) {
        const QString path = findProfileFile(folder);
        if (!path.isEmpty()) {
            m.File_Data = readProfileFile(path);
            break;
        }
    }
    m.Prof_Data = m.File_Data;
}

void ApplyProfile(ModMain& m, const ProfileTexts& values)
{
    m.Prof_Data = values;
}

SaveResult SaveProfile(ModMain& m, const ProfileTexts& values)
{
    const SaveResult result = writeProfileFile(resolveProfileLocation(m.App_Path).writePath, values);
    // The working values change even when the file could not be written.
    ApplyProfile(m, values);
    return result;
}
