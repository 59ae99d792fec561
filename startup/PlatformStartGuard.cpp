/*
 * Takes over Qt's message handler while a guard lives, passing ordinary messages on and answering
 * a fatal one with the missing-display message and an exit. Qt's handler is a plain function
 * without a context pointer, so it finds the guard through activeGuard, which is set before the
 * handler goes in and cleared after the previous one is back.
 */
#include "startup/PlatformStartGuard.h"

#include "startup/CommandLineIo.h"
#include "startup/DisplayCheck.h"

#include <cstdio>
#include <cstdlib>

namespace {
PlatformStartGuard* activeGuard = nullptr;
}  // namespace

PlatformStartGuard::PlatformStartGuard(std::function<void()> beforeExit) : m_beforeExit(std::move(beforeExit))
{
    Q_ASSERT(activeGuard == nullptr);
    activeGuard = this;
    m_previous = qInstallMessageHandler(&PlatformStartGuard::handleMessage);
}

PlatformStartGuard::~PlatformStartGuard()
{
    qInstallMessageHandler(m_previous);
    activeGuard = nullptr;
}

void PlatformStartGuard::handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (activeGuard != nullptr && activeGuard->m_previous != nullptr)
            activeGuard->m_previous(type, context, message);
        else
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        return;
    }
    // Qt's own advice here (reinstalling the program) would mislead: say what is missing.
    deliverAnswer(QString(), DisplayCheck::missingMessage());
    if (activeGuard != nullptr && activeGuard->m_beforeExit)
        activeGuard->m_beforeExit();
    // _Exit runs no destructors and no atexit handlers, so the lock had to be released above.
    std::_Exit(DisplayCheck::kMissingStatus);
}
