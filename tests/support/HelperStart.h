#pragma once

#include <QProcess>
#include <QStringList>
#include <QThread>

// Starts a helper program of a test that starts hundreds of them. Wine on a busy
// machine now and then fails to create a process at all ("Process failed to start:
// Internal error"), which says nothing of what the test checks; such a start is tried
// again, a few times with a short pause. Any other failure, or a fourth failed start,
// is the caller's to report. Returns whether the helper runs.
inline bool startHelper(QProcess& process, const QString& program, const QStringList& arguments, int timeoutMs = 30000)
{
    static constexpr int kTries = 4;
    static constexpr int kPauseMs = 200;
    for (int attempt = 1;; ++attempt) {
        process.start(program, arguments);
        if (process.waitForStarted(timeoutMs))
            return true;
        if (process.error() != QProcess::FailedToStart || attempt == kTries)
            return false;
        QThread::msleep(kPauseMs);
    }
}
