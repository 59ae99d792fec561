#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Held for the life of the process; a second copy of the program sees it taken.
class SingleInstance {
public:
    enum class Result { First, AlreadyRunning, NoLock };

    // lockDir empty: the per-user runtime folder.
    explicit SingleInstance(const QString& lockDir = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Result result() const { return m_result; }
    // Gives the lock up before the end, for an end that unwinds nothing.
    void release();

private:
    std::unique_ptr<QLockFile> m_lock;
    Result m_result = Result::NoLock;
};
