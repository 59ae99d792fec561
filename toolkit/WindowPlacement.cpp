/*
 * Centres a window in twips and turns to pixels only for the move: 9000 twips of screen height and
 * a 200 px window give 4500 - 1500 = 3000, or 200 px.
 */
#include "toolkit/WindowPlacement.h"

#include "toolkit/Twips.h"

#include <QWidget>

void placeCentred(QWidget& window, QSize screenTwips)
{
    const QSize outer = window.frameGeometry().size();
    const int outerHeight = pxToTwips(outer.height());
    const int outerWidth = pxToTwips(outer.width());
    const int top = screenTwips.height() / 2 - outerHeight / 2;
    const int left = screenTwips.width() / 2 - outerWidth / 2;
    window.move(twipsToPx(left), twipsToPx(top));
}
