#pragma once

#include <QString>
#include <memory>

// Held for the life of the process; a second copy of the program sees it taken.
// On Unix it is a lock file in the per-user runtime folder; on Windows a named
// mutex of the user's own (its name holds the user's SID, its access list grants
// that user alone) in the logon session, which the system gives up when the
// process ends, however it ends. Another user, in the same session or not, runs a
// copy of their own.
class SingleInstance {
public:
    enum class Result { First, AlreadyRunning, NoLock };

    // lockDir empty: the program's own lock for this user. A folder given names a
    // lock of its own (tests take independent locks so).
    explicit SingleInstance(const QString& lockDir = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Result result() const { return m_result; }
    // Gives the lock up before the end, for an end that unwinds nothing.
    void release();

private:
    // The platform's lock and how it is taken: SingleInstance_unix.cpp, SingleInstance_win.cpp.
    class Lock;
    struct LockRelease {
        void operator()(Lock* lock) const;
    };
    using LockHandle = std::unique_ptr<Lock, LockRelease>;
    // Takes the lock named by `lockDir` (as the constructor says); `lock` holds it on First.
    static Result take(const QString& lockDir, LockHandle& lock);

    LockHandle m_lock;
    Result m_result = Result::NoLock;
};
