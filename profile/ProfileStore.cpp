#include "profile/ProfileStore.h"

#include "profile/ModMain.h"
#include "profile/ProfileFormat.h"
#include "profile/ProfileLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

namespace {

SaveResult failed(const QString& path, int error, const QString& folder = QString())
{
    QString reason = qt_error_string(error);
    if (!folder.isEmpty())
        reason = QDir::toNativeSeparators(folder) + QStringLiteral(": ") + reason;
    return SaveResult{false, path, reason, error};
}

#ifdef Q_OS_UNIX
QByteArray native(const QString& path) { return QFile::encodeName(path); }

// A save through a symbolic link replaces the file it points to, not the link.
QString finalTarget(const QString& path)
{
    constexpr int kMaxLinks = 40;
    QFileInfo info(path);
    for (int i = 0; i < kMaxLinks && info.isSymLink(); ++i)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}
#endif

}  // namespace

SaveResult writeProfileFile(const QString& path, const ProfileTexts& values)
{
    const QByteArray line = ProfileFormat::format(values);
    // A line longer than the reader's bound would not read back whole: only values
    // from a hand-made file, lengthened in the window, come to that.
    if (line.size() > ProfileFormat::kMaxLineBytes)
        return failed(path, EFBIG);
#ifdef Q_OS_UNIX
    // A temporary file beside the target, renamed over it once complete: a failure
    // or a kill at any moment leaves the old file whole.
    const QString target = finalTarget(path);
    struct stat old {};
    const bool replacing = ::stat(native(target).constData(), &old) == 0;
    const mode_t mode = replacing ? (old.st_mode & 07777) : newFileMode();

    QByteArray temporary = native(target) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(path, errno);
    bool done = writeAll(fd, line) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int error = done ? 0 : errno;
    if (::close(fd) != 0 && done) {
        done = false;
        error = errno;
    }
    if (done && ::rename(temporary.constData(), native(target).constData()) != 0) {
        done = false;
        error = errno;
    }
    if (!done) {
        ::unlink(temporary.constData());
        return failed(path, error);
    }
    return SaveResult{true, path, QString(), 0};
#else
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return SaveResult{false, path, file.errorString(), 0};
    // QSaveFile commits whatever reached the disk unless told otherwise, so a
    // short write (a full disk) must cancel explicitly to keep the old file.
    if (file.write(line) != line.size() || !file.flush()) {
        // A flush that got part of the line onto the disk fails without the system's
        // reason ("Unknown error"); flushing the rest once more fails with it.
        if (file.error() == QFileDevice::WriteError)
            file.flush();
        const QString reason = file.errorString();
        file.cancelWriting();
        file.commit();
        return SaveResult{false, path, reason, 0};
    }
    if (!file.commit())
        return SaveResult{false, path, file.errorString(), 0};
    return SaveResult{true, path, QString(), 0};
#endif
}

SaveResult createProfileFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    // Each missing folder on the way is made in turn, so that a failure names the
    // one that could not be made, with the system's reason.
    const QString clean = QDir::cleanPath(folder);
    qsizetype from = 1;  // past the root's separator
    for (;;) {
        const qsizetype slash = clean.indexOf(u'/', from);
        const QString step = slash < 0 ? clean : clean.first(slash);
        from = slash + 1;
        struct stat st {};
        if (::stat(native(step).constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return failed(QString(), ENOTDIR, step);
        } else if (errno != ENOENT) {
            return failed(QString(), errno, step);
        } else if (::mkdir(native(step).constData(), 0700) != 0) {
            const int error = errno;
            if (error != EEXIST || !QFileInfo(step).isDir())
                return failed(QString(), error, step);
        }
        if (slash < 0)
            return SaveResult{true, QString(), QString(), 0};
    }
#else
    if (QDir().mkpath(folder))
        return SaveResult{true, QString(), QString(), 0};
    return SaveResult{false, QString(), QDir::toNativeSeparators(folder), 0};
#endif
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

namespace {

SaveResult saveTo(const ProfileLocation& location, const ProfileTexts& values)
{
    if (location.writePath.isEmpty()) {
        // An installed copy whose user has no home folder: there is nowhere to save,
        // and the program's own folder is no place for a profile.
        return SaveResult{false, QString(), QStringLiteral("HOME: ") + qt_error_string(ENOENT), ENOENT};
    }
    if (location.folder == ProfileLocation::Folder::CreatedOnSave) {
        SaveResult made = createProfileFolder(QFileInfo(location.writePath).path());
        if (!made.ok) {
            made.path = location.writePath;
            return made;
        }
    }
    return writeProfileFile(location.writePath, values);
}

}  // namespace

SaveResult SaveProfile(ModMain& m, const ProfileTexts& values)
{
    const SaveResult result = saveTo(resolveProfileLocation(m.App_Path), values);
    // The working values change even when the file could not be written.
    ApplyProfile(m, values);
    return result;
}
