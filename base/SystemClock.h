#pragma once

#include "base/Clock.h"
#include "base/LocalTimeOfDay.h"

#include <QElapsedTimer>

class SystemClock final : public Clock {
public:
    SystemClock();
    float SecondsOfDay() const override;
    Ymd TodayYmd() const override;
    qint64 monotonicNs() const override;

private:
    QElapsedTimer m_monotonic;
    // Read from const SecondsOfDay(); it only keeps the zone offset of the minute.
    mutable LocalTimeOfDay m_timeOfDay;
};
