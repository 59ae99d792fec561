#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Positions and sizes of the windows are designed in twips; 15 twips make a
// logical pixel (Qt scales logical pixels on high-DPI screens by itself).
inline constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPx(int twips) { return twips / kTwipsPerPixel; }
constexpr int pxToTwips(int px) { return px * kTwipsPerPixel; }
inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}
inline QSize twipsSize(int width, int height) { return QSize(twipsToPx(width), twipsToPx(height)); }
inline QSize pxToTwips(QSize px) { return QSize(pxToTwips(px.width()), pxToTwips(px.height())); }
