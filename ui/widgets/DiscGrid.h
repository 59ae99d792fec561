#pragma once

#include "predict/RouletteBoard.h"

#include <QRect>
#include <QString>
#include <array>

// Where the 31 number discs of the main window and their labels stand, in twips
// of the client area. Disc i stands for the number i + 1.
namespace DiscGrid {

inline constexpr int kDiscCount = RouletteBoard::kDiscCount;
inline constexpr int kRowCount = 5;
// First disc of each row; the last row holds seven discs, the others six.
inline constexpr std::array<int, kRowCount> kRowFirst{0, 6, 12, 18, 24};
inline constexpr int kTop = 720;
inline constexpr int kRowStep = 680;
inline constexpr int kLeft = 600;
inline constexpr int kColumnStep = 700;
inline constexpr int kSize = 405;
inline constexpr int kLabelDown = 70;
inline constexpr int kLabelRight = 20;

int rowOf(int disc);
// left, top, width, height in twips.
QRect discTwips(int disc);
QRect labelTwips(int disc);
// "１" to "９" (full-width) for the numbers 1 to 9, then "10" to "31".
QString caption(int disc);

}  // namespace DiscGrid
