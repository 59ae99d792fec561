#include "toolkit/WindowPlacement.h"

#include "toolkit/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// The start of a span of `length` along an area from `areaStart` of `areaLength`:
// `wanted` where the span fits there, as near it as the span fits otherwise, and the
// area's start where the span is longer than the area.
int keptInside(int wanted, int length, int areaStart, int areaLength)
{
    if (length >= areaLength)
        return areaStart;
    return std::clamp(wanted, areaStart, areaStart + areaLength - length);
}

}  // namespace

QPoint placedTopLeft(QSize outer, QRect screen, QRect available)
{
    const int top = pxToTwips(screen.height()) / 2 - pxToTwips(outer.height()) / 2;
    const int left = pxToTwips(screen.width()) / 2 - pxToTwips(outer.width()) / 2;
    const QPoint centred = screen.topLeft() + QPoint(twipsToPx(left), twipsToPx(top));
    if (available.isEmpty())
        return centred;
    return QPoint(keptInside(centred.x(), outer.width(), available.left(), available.width()),
                  keptInside(centred.y(), outer.height(), available.top(), available.height()));
}

QScreen* screenOf(const QWidget& window)
{
    QScreen* screen = window.screen();
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

void placeCentred(QWidget& window)
{
    const QScreen* screen = screenOf(window);
    if (screen == nullptr)
        return;
    window.move(placedTopLeft(window.frameGeometry().size(), screen->geometry(), screen->availableGeometry()));
}
