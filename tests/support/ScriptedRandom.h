#pragma once

#include "base/RandomSource.h"

#include <QList>
#include <cmath>
#include <cstdint>

// A random source that plays back a script of values, then a simple repeatable
// sequence; it records every call so tests can count them.
class ScriptedRandom final : public RandomSource {
public:
    // The value r with Int(31*r + 1) == n.
    static float forNumber(int n) { return (static_cast<float>(n) - 0.5f) / 31.0f; }

    void Reseed(float seed) override { m_reseeds.append(seed); }
    float NextRandom() override
    {
        ++m_nextCalls;
        if (!m_script.isEmpty())
            return m_script.takeFirst();
        // After the script: a plain LCG, repeatable and in [0, 1).
        m_lcg = m_lcg * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>(m_lcg >> 40) * 0x1.0p-24f;
    }
    float RandomForKey(float key) override
    {
        m_keys.append(key);
        const double x = std::fmod(-static_cast<double>(key) * 0.6180339887498949, 1.0);
        return static_cast<float>(x < 0 ? 0.0 : x) * 0.999f;
    }

    void script(const QList<float>& values) { m_script.append(values); }
    void scriptNumbers(const QList<int>& numbers)
    {
        for (int n : numbers)
            m_script.append(forNumber(n));
    }
    int nextCalls() const { return m_nextCalls; }
    const QList<float>& reseeds() const { return m_reseeds; }
    const QList<float>& keys() const { return m_keys; }
    qsizetype scriptLeft() const { return m_script.size(); }

private:
    QList<float> m_script;
    QList<float> m_reseeds;
    QList<float> m_keys;
    int m_nextCalls = 0;
    std::uint64_t m_lcg = 0x243F6A8885A308D3ULL;
};
