#include "base/SystemClock.h"

#include <QDateTime>
#include <QTime>

SystemClock::SystemClock()
{
    m_monotonic.start();
}

float SystemClock::SecondsOfDay() const
{
    const QTime now = QTime::currentTime();
    return static_cast<float>(now.msecsSinceStartOfDay() / 1000.0);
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
