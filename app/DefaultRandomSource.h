/*
 * Declares a final RandomSource that carries its own four 64-bit words of state, zero-initialised
 * in each object.
 */
#pragma once

#include "app/RandomSource.h"

#include <cstdint>

class DefaultRandomSource final : public RandomSource {
public:
    DefaultRandomSource();
    void Reseed(float seed) override;
    float NextRandom() override;
    float RandomForKey(float key) override;

private:
    std::uint64_t Next64();
    std::uint64_t m_state[4] = {};
};
