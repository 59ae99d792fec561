#pragma once

#include "predict/DrawEngine.h"

#include <array>

// How often each number came up: in the kept runs' sets and in the entered draws.
struct NumberFrequency {
    static constexpr int kNumbers = kLotoMax - kLotoMin + 1;

    std::array<int, kNumbers> inSets{};   // index n - 1: how many kept sets hold n
    std::array<int, kNumbers> inDraws{};  // index n - 1: how many draws hold n (bonus included)
    int runs = 0;   // kept runs counted (three sets each)
    int draws = 0;  // draws counted

    int setsCount(int number) const { return inSets[static_cast<std::size_t>(number - kLotoMin)]; }
    int drawsCount(int number) const { return inDraws[static_cast<std::size_t>(number - kLotoMin)]; }
};
