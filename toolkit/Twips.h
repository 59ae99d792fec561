#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Positions and sizes of the windows are designed in twips; 15 twips make a
// logical pixel (Qt scales logical pixels on high-DPI screens by itself).
inline constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPx(int twips) { return twips / kTwipsPerPixel; }
constexpr int PxToTwips(int px) { return px * kTwipsPerPixel; }
inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}
inline QSize TwipsSize(int width, int height) { return QSize(TwipsToPx(width), TwipsToPx(height)); }
