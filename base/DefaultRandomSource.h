#pragma once

#include "base/RandomSource.h"

#include <cstdint>

// xoshiro256** over 256 bits of state. A fresh source starts from the system's
// entropy and the time, so two runs never share a sequence; reseeds only mix
// into that state and never make it predictable from the reseed value alone.
class DefaultRandomSource final : public RandomSource {
public:
    DefaultRandomSource();
    void Reseed(float seed) override;
    float NextRandom() override;
    float RandomForKey(float key) override;

private:
    static constexpr int kFloatBits = 24;        // a float holds 24 bits of fraction exactly
    static constexpr float kFloatUnit = 0x1.0p-24f;

    std::uint64_t next64();
    void fixZeroState();

    std::uint64_t m_state[4] = {};
};
