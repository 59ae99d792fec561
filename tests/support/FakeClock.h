#pragma once

#include "base/Clock.h"

#include <cmath>

// A clock that moves only when told. Wall time follows monotonic time from a
// chosen start and wraps at midnight, as the real one does.
class FakeClock final : public Clock {
public:
    static constexpr qint64 kMsPerDay = 24LL * 60 * 60 * 1000;

    float SecondsOfDay() const override
    {
        const qint64 ms = ((m_startOfDayMs + m_monotonicMs) % kMsPerDay + kMsPerDay) % kMsPerDay;
        return static_cast<float>(ms / 1000.0);
    }
    Ymd TodayYmd() const override { return m_today; }
    qint64 monotonicMs() const override { return m_monotonicMs; }

    void setSecondsOfDay(double seconds) { m_startOfDayMs = std::llround(seconds * 1000.0) - m_monotonicMs; }
    void setToday(Ymd today) { m_today = today; }
    void setMonotonicMs(qint64 ms) { m_monotonicMs = ms; }
    void advanceMs(qint64 ms) { m_monotonicMs += ms; }

private:
    qint64 m_startOfDayMs = 12LL * 60 * 60 * 1000;  // noon
    qint64 m_monotonicMs = 0;
    Ymd m_today{2026, 12, 20};
};
