#pragma once

#include <QSize>

class QWidget;

// Centres `window` on a screen of `screenTwips`: top := screen height/2 - outer
// height/2, then left := screen width/2 - outer width/2, in twips, from the outer
// frame size as it is now; not clamped to the screen.
void placeCentred(QWidget& window, QSize screenTwips);
