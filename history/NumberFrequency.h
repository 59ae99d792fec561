#pragma once

#include "predict/DrawEngine.h"

#include <array>
#include <cstddef>

// How often each number came up: in the kept runs' sets and in the entered draws.
struct NumberFrequency {
    static constexpr int kNumbers = kLotoMax - kLotoMin + 1;

    std::array<int, kNumbers> inSets{};   // index n - 1: how many kept sets hold n
    std::array<int, kNumbers> inDraws{};  // index n - 1: how many draws hold n as a winning number
    std::array<int, kNumbers> asBonus{};  // index n - 1: how many draws have n as their bonus
    int runs = 0;   // kept runs counted (three sets each)
    int draws = 0;  // draws counted

    static std::size_t indexOf(int number) { return static_cast<std::size_t>(number - kLotoMin); }
    int setsCount(int number) const { return inSets[indexOf(number)]; }
    int drawsCount(int number) const { return inDraws[indexOf(number)]; }
    int bonusCount(int number) const { return asBonus[indexOf(number)]; }
};
