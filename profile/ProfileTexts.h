#pragma once

#include <QString>
#include <array>

inline constexpr int kProfileValueCount = 8;

// The eight profile values, value k at index k - 1, each exactly as typed.
using ProfileTexts = std::array<QString, kProfileValueCount>;
