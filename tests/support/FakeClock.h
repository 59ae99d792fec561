#pragma once

#include "base/Clock.h"

#include <cmath>

// A clock that moves only when told, in whole nanoseconds, the resolution of the
// real one. Wall time follows monotonic time from a chosen start and wraps at
// midnight, as the real one does.
class FakeClock final : public Clock {
public:
    static constexpr qint64 kNsPerDay = 24LL * 60 * 60 * kNsPerSecond;

    float SecondsOfDay() const override
    {
        const qint64 ns = ((m_startOfDayNs + m_monotonicNs) % kNsPerDay + kNsPerDay) % kNsPerDay;
        return static_cast<float>(static_cast<double>(ns) / static_cast<double>(kNsPerSecond));
    }
    Ymd TodayYmd() const override { return m_today; }
    qint64 monotonicNs() const override { return m_monotonicNs; }

    void setSecondsOfDay(double seconds)
    {
        m_startOfDayNs = std::llround(seconds * static_cast<double>(kNsPerSecond)) - m_monotonicNs;
    }
    void setToday(Ymd today) { m_today = today; }
    void setMonotonicNs(qint64 ns) { m_monotonicNs = ns; }
    void advanceNs(qint64 ns) { m_monotonicNs += ns; }
    // Whole milliseconds, for tests that think in them.
    qint64 monotonicMs() const { return m_monotonicNs / kNsPerMs; }
    void setMonotonicMs(qint64 ms) { m_monotonicNs = ms * kNsPerMs; }
    void advanceMs(qint64 ms) { m_monotonicNs += ms * kNsPerMs; }

private:
    qint64 m_startOfDayNs = 12LL * 60 * 60 * kNsPerSecond;  // noon
    qint64 m_monotonicNs = 0;
    Ymd m_today{2026, 12, 20};
};
