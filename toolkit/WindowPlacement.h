#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

// Where a window opens: centred on its screen, top := screen height/2 - outer
// height/2, then left := screen width/2 - outer width/2, in twips, from the outer
// frame size as it is now; then moved, as little as it takes, into the screen's
// available area (the screen less the task bar and docks). A window that fits the
// area keeps the centred place wherever that lies inside it. Along a side where the
// window is larger than the area, it starts at the area's edge: its title bar stays
// on the screen, and a window larger both ways opens at the area's top-left.
QPoint placedTopLeft(QSize outer, QRect screen, QRect available);

// Moves `window` to placedTopLeft() on the screen it is on (the primary screen for a
// window not shown yet).
void placeCentred(QWidget& window);

// The screen `window` is on, or the primary screen; null without any screen.
QScreen* screenOf(const QWidget& window);
