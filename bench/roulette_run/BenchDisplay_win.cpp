#include "BenchDisplay.h"

#include <QtGlobal>

// Windows has one desktop and frames its windows itself: there is no display to
// choose and no window manager to start. Under Wine the desktop is the X server
// DISPLAY names (bench/run_under_wine.py).
BenchDisplay::BenchDisplay(Manager manager)
    : m_platformNote(qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? QStringLiteral("Windows' desktop")
                                                                     : QStringLiteral("as QT_QPA_PLATFORM says")),
      m_managerNote(manager == Manager::Own ? QStringLiteral("none: Windows frames its windows itself")
                                            : QStringLiteral("none"))
{
}

BenchDisplay::~BenchDisplay() = default;

void BenchDisplay::stop() {}

// The program's tuning concerns X11 alone, so on Windows it changes nothing.
QString BenchDisplay::tuningNote(bool tuned, bool sharedMemory)
{
    Q_UNUSED(sharedMemory);
    return tuned ? QStringLiteral("as the program's (it concerns X11 only: nothing to change on Windows)")
                 : QStringLiteral("none");
}
