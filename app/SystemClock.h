/*
 * Implements Clock for wall-clock and monotonic readings, with one QElapsedTimer per object.
 */
#pragma once

#include "app/Clock.h"

#include <QElapsedTimer>

class SystemClock final : public Clock {
public:
    SystemClock();
    float SecondsOfDay() const override;
    Ymd TodayYmd() const override;
    qint64 MonotonicNs() const override;

private:
    QElapsedTimer m_monotonic;
};
