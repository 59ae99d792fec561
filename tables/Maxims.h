#pragma once

#include <QString>

inline constexpr int kMaximCount = 10;

// Text of maxim n (1 to 10) exactly as the box shows it, CR LF line breaks included;
// an empty text for any other n.
QString maximText(int n);
// Title of every maxim box.
QString maximTitle();
// The maxim number Int(10*r + 1) for a random value 0 <= r < 1: 1 to 10.
int maximNumberFor(float r);
