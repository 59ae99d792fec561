#include "base/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace {
constexpr char16_t kLockFileName[] = u"soruveka.lock";
}  // namespace

class SingleInstance::Lock : public QLockFile {
public:
    using QLockFile::QLockFile;
};

void SingleInstance::LockRelease::operator()(Lock* lock) const
{
    delete lock;
}

SingleInstance::Result SingleInstance::take(const QString& lockDir, LockHandle& lock)
{
    // The per-user runtime folder needs no application object, so this runs
    // before anything else of the program. Without it the program starts all
    // the same: a second copy then cannot be told apart.
    const QString folder = lockDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : lockDir;
    if (folder.isEmpty() || !QDir(folder).exists())
        return Result::NoLock;

    lock.reset(new Lock(QDir(folder).filePath(QString::fromUtf16(kLockFileName))));
    // A lock is stale only when its holder is gone, never because of its age:
    // a copy that crashed or was killed does not block the next start, and one
    // that has run for days keeps its lock.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return Result::First;
    return lock->error() == QLockFile::LockFailedError ? Result::AlreadyRunning : Result::NoLock;
}
