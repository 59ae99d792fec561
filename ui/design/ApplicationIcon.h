#pragma once

#include <QIcon>

// The program's icon, the target, at the sizes a window manager draws a window's
// icon in (16, 32 and 48 pixels); the 256 px one is for launchers, which take it
// from the icon theme. It is set on each window that shows it (the main window and
// the message boxes without a window of the program behind them), never for the
// whole application: Qt sends an application-wide icon to the X server at each
// window's creation and then the window's own once more, twice the bytes a
// window's start-up waits for.
QIcon applicationIcon();
