/*
 * Turns a UTC instant into milliseconds since local midnight by adding a zone offset, which comes
 * from the lookup given at construction or from Qt's local time.
 */
#include "base/LocalTimeOfDay.h"

#include <QDateTime>

namespace {

int systemOffsetSeconds(qint64 utcMs)
{
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime).offsetFromUtc();
}

// Floor division, so that instants before 1970 fall into the minute and day they are in.
qint64 floorDiv(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return (value % divisor < 0) ? quotient - 1 : quotient;
}

}  // namespace

LocalTimeOfDay::LocalTimeOfDay() : LocalTimeOfDay(&systemOffsetSeconds) {}

LocalTimeOfDay::LocalTimeOfDay(OffsetLookup lookup) : m_lookup(std::move(lookup)) {}

int LocalTimeOfDay::msecsSinceMidnight(qint64 utcMs)
{
    const qint64 minuteMs = floorDiv(utcMs, kMsPerMinute) * kMsPerMinute;
    // An earlier minute also differs, so a clock set back triggers a fresh lookup.
    if (minuteMs != m_minuteMs) {
        m_offsetSeconds = m_lookup(utcMs);
        m_minuteMs = minuteMs;
    }
    const qint64 localMs = utcMs + qint64{m_offsetSeconds} * 1000;
    // With localMs at -1 the day is -1, giving -1 + 86400000 = 86399999.
    return static_cast<int>(localMs - floorDiv(localMs, kMsPerDay) * kMsPerDay);
}
