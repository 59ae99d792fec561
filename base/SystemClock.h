#pragma once

#include "base/Clock.h"

#include <QElapsedTimer>

class SystemClock final : public Clock {
public:
    SystemClock();
    float SecondsOfDay() const override;
    Ymd TodayYmd() const override;
    qint64 monotonicNs() const override;

private:
    QElapsedTimer m_monotonic;
};
