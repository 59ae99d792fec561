#pragma once

#include "profile/ProfileTexts.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

class RandomSource;
class Clock;

inline constexpr int kLotoMin = 1;
inline constexpr int kLotoMax = 31;
inline constexpr int kSetSize = 5;
inline constexpr int kWeightGroups = 4;
inline constexpr int kWeightOptions = 3;

using LotoSet = std::array<int, kSetSize>;        // draw order, never sorted
using WeightChoices = std::array<int, kWeightGroups>;  // selected option 0..2 of each group

// Profile value number (1 to 8) of option `option` (0..2) of weight group `group` (1..4).
int WeightTable(int group, int option);

// The decimal number a text begins with, independent of the locale; 0 when none.
double LeadingNumber(QStringView text);

// Seed offset of the four weight choices over the working profile values.
std::int32_t SeedOffset(const WeightChoices& choices, const ProfileTexts& profile);

// One number 1..31 from one NextRandom.
int DrawNumber(RandomSource& random);

// Five different numbers in draw order; redraws all five on any repeat.
LotoSet DrawDistinctFive(RandomSource& random);

// Result box text of a set.
QString FormatSet(const LotoSet& set);

struct LuckyResult {
    int number = 0;  // 1..31
    QString text;    // plain digits
};

// Lucky number of today's date; one RandomForKey.
LuckyResult LuckyNumber(RandomSource& random, const Clock& clock);
