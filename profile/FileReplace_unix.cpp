#include "profile/FileReplace_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileReplace {

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

SaveFailure failureOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:  // to the user a used-up quota is a full disk: there is no room left
        return SaveFailure::DiskFull;
    case EACCES:
    case EPERM:
        return SaveFailure::FolderNotWritable;
    case EROFS:
        return SaveFailure::ReadOnlyFileSystem;
    case ENOENT:
    case ENOTDIR:  // a file stands where a folder of the path should be
        return SaveFailure::FolderMissing;
    case EISDIR:
        return SaveFailure::FolderInTheWay;
    case EFBIG:
        return SaveFailure::FileTooLarge;
    default:
        return SaveFailure::SystemError;
    }
}

Outcome failed(int error, SaveFailure failure, const QString& folder = QString())
{
    return Outcome{failure, error, qt_error_string(error), folder.isEmpty() ? QString() : QDir::toNativeSeparators(folder)};
}

Outcome failed(int error, const QString& folder = QString()) { return failed(error, failureOf(error), folder); }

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

// A rename is on the disk only once the folder's entries are: without this, a power
// cut after a save reported as done could bring back the old file (or none). 0 or
// the errno of the failing sync. A folder that cannot be opened for reading (mode
// -wx) or a file system that cannot sync folders is passed over: the rename stands.
int syncFolder(const QString& folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (error == EINVAL || error == EROFS || error == ENOTSUP)
        error = 0;
    return error;
}

}  // namespace

namespace Platform {

Placed placeFile(const QString& target, const QByteArray& bytes)
{
    const QByteArray targetName = native(target);
    struct stat old {};
    const bool replacing = ::stat(targetName.constData(), &old) == 0;
    // The rename below needs only the folder's permission; the file's own write
    // protection must hold all the same, as it does for writing into the file. The
    // effective user decides, as for an open; root passes.
    if (replacing && !S_ISDIR(old.st_mode) && ::faccessat(AT_FDCWD, targetName.constData(), W_OK, AT_EACCESS) != 0) {
        const int error = errno;
        return Placed{error == EACCES || error == EPERM ? failed(error, SaveFailure::FileNotWritable) : failed(error)};
    }
    const mode_t mode = replacing ? (old.st_mode & 07777) : newFileMode();

    // A temporary file beside the target, renamed over it once complete: a failure
    // or a kill at any moment leaves the old file whole.
    QByteArray temporary = targetName + QString::fromUtf16(kTemporaryInfix).toLatin1() + QByteArray(kTemporarySuffixLength, 'X');
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return Placed{failed(errno)};
    bool done = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int error = done ? 0 : errno;
    if (::close(fd) != 0 && done) {
        done = false;
        error = errno;
    }
    if (done && ::rename(temporary.constData(), targetName.constData()) != 0) {
        done = false;
        error = errno;
    }
    if (!done) {
        ::unlink(temporary.constData());
        return Placed{failed(error)};
    }
    error = syncFolder(QFileInfo(target).path());
    return Placed{error != 0 ? failed(error) : Outcome{}, true};
}

bool isOwnPlainFile(const QString& path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

void removeFile(const QString& path)
{
    ::unlink(native(path).constData());
}

qsizetype rootLength(const QString&)
{
    return 1;  // past the root's separator
}

Outcome makeFolder(const QString& step)
{
    struct stat st {};
    if (::stat(native(step).constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? Outcome{} : failed(ENOTDIR, step);
    if (errno != ENOENT)
        return failed(errno, step);
    if (::mkdir(native(step).constData(), 0700) != 0) {
        const int mkdirError = errno;
        if (mkdirError != EEXIST || !QFileInfo(step).isDir())
            return failed(mkdirError, step);
    }
    return Outcome{};
}

}  // namespace Platform

}  // namespace FileReplace
