#pragma once

#include <QProcess>
#include <QStringList>
#include <QThread>
#include <QtGlobal>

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

// The same, and waits until the helper has written its first line. Under Wine a helper
// now and then ends before it has run a line of its own (no output, nothing on its error
// stream); such a helper is started again, a few times, with a warning in the test's log.
// A helper that runs but says nothing within `timeoutMs`, or ends before its first line
// a fourth time, is the caller's to report. The line is left to be read.
inline bool startHelperUntilFirstLine(QProcess& process, const QString& program, const QStringList& arguments,
                                      int timeoutMs = 30000)
{
    static constexpr int kTries = 4;
    for (int attempt = 1;; ++attempt) {
        if (!startHelper(process, program, arguments, timeoutMs))
            return false;
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(timeoutMs))
                break;
        }
        if (process.canReadLine())
            return true;
        if (process.state() != QProcess::NotRunning || attempt == kTries)
            return false;
        qWarning("helper ended before its first line (exit code %d), started again", process.exitCode());
    }
}
