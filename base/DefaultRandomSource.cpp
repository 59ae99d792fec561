#include "base/DefaultRandomSource.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ULL;

// One step of splitmix64: advances `x` and returns a well-mixed 64-bit value.
std::uint64_t splitMix64(std::uint64_t& x)
{
    x += kGolden;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

// The bits of a float with the values that compare equal made the same, so a
// key that equals another key gives the same state.
std::uint32_t canonicalBits(float value)
{
    if (value == 0.0f)
        value = 0.0f;  // -0 and +0
    if (std::isnan(value))
        value = std::numeric_limits<float>::quiet_NaN();
    return std::bit_cast<std::uint32_t>(value);
}

// Tags keep a reseed with value v and a key v apart.
constexpr std::uint64_t kReseedTag = 0x5245534545440000ULL;
constexpr std::uint64_t kKeyTag = 0x4B45590000000000ULL;

}  // namespace

DefaultRandomSource::DefaultRandomSource()
{
    std::uint64_t entropy = 0;
    try {
        std::random_device device;
        entropy = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (...) {
        // No entropy device: the time and the address below still differ per run.
    }
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::uint64_t x = entropy ^ static_cast<std::uint64_t>(now)
        ^ rotl(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(this)), 32);
    for (auto& word : m_state)
        word = splitMix64(x);
    fixZeroState();
}

std::uint64_t DefaultRandomSource::next64()
{
    const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

void DefaultRandomSource::fixZeroState()
{
    // xoshiro never leaves the all-zero state; it cannot arise from splitmix
    // output in practice, but a stuck generator would draw 1 forever.
    if ((m_state[0] | m_state[1] | m_state[2] | m_state[3]) == 0)
        m_state[0] = kGolden;
}

void DefaultRandomSource::Reseed(float seed)
{
    // The value is hashed together with an output of the present state and
    // XORed into every word. The output advances the state, so the same value
    // given twice never cancels itself out: each reseed moves the sequence on.
    std::uint64_t x = next64() ^ kReseedTag ^ canonicalBits(seed);
    for (auto& word : m_state)
        word ^= splitMix64(x);
    fixZeroState();
    next64();
}

float DefaultRandomSource::NextRandom()
{
    // The top 24 bits times 2^-24: exact in a float, largest value 1 - 2^-24.
    return static_cast<float>(next64() >> (64 - kFloatBits)) * kFloatUnit;
}

float DefaultRandomSource::RandomForKey(float key)
{
    std::uint64_t x = kKeyTag ^ canonicalBits(key);
    for (auto& word : m_state)
        word = splitMix64(x);
    fixZeroState();
    return NextRandom();
}
