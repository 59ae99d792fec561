#pragma once

#include <QtGlobal>
#include <functional>

// Held while the application object is built. Should Qt's windowing platform fail
// to start even so (a display that went away, a platform plugin that is missing),
// Qt would end the program with an abort; while a guard lives, its fatal message
// ends it instead with the missing-display message (on Windows, the missing
// platform plugin; shown in a box when there is no console) and status 1. `beforeExit`
// releases what the program holds (its single-instance lock), since the end comes
// without unwinding. One guard at a time.
class PlatformStartGuard {
public:
    explicit PlatformStartGuard(std::function<void()> beforeExit);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

private:
    static void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QtMessageHandler m_previous = nullptr;
    std::function<void()> m_beforeExit;
};
