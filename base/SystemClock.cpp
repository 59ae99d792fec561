/*
 * Reads the local time of day and date from the system clock, and elapsed nanoseconds from a
 * monotonic timer started at construction.
 */
#include "base/SystemClock.h"

#include <QDateTime>

SystemClock::SystemClock()
{
    m_monotonic.start();
}

float SystemClock::SecondsOfDay() const
{
    const int ms = m_timeOfDay.msecsSinceMidnight(QDateTime::currentMSecsSinceEpoch());
    return static_cast<float>(ms / 1000.0);
}

Ymd SystemClock::TodayYmd() const
{
    const QDate today = QDate::currentDate();
    return Ymd{today.year(), today.month(), today.day()};
}

qint64 SystemClock::monotonicNs() const
{
    return m_monotonic.nsecsElapsed();
}
