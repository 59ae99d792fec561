#pragma once

#include <QtGlobal>
#include <functional>
#include <limits>

// The local time of day for readings of the UTC clock, looking the zone's offset
// up at most once a minute. Reading the offset from the system re-reads the zone
// settings each time, a file look-up that a run would otherwise repeat at every
// flash. Zones in use change their offset only at whole minutes of UTC, so an
// offset read within a minute holds for all of it; a new zone chosen while the
// program runs shows from the next minute on.
class LocalTimeOfDay {
public:
    static constexpr qint64 kMsPerMinute = 60 * 1000;
    static constexpr qint64 kMsPerDay = 24 * 60 * kMsPerMinute;

    // Seconds east of UTC of the local zone at the instant `utcMs`, in ms since
    // 1970-01-01T00:00Z.
    using OffsetLookup = std::function<int(qint64 utcMs)>;

    // Looks the offset up from the system's zone settings.
    LocalTimeOfDay();
    explicit LocalTimeOfDay(OffsetLookup lookup);

    // Milliseconds since local midnight, 0 to kMsPerDay - 1, at the instant `utcMs`.
    int msecsSinceMidnight(qint64 utcMs);

private:
    OffsetLookup m_lookup;
    // The minute of UTC, as its first ms, that m_offsetSeconds was read in.
    qint64 m_minuteMs = std::numeric_limits<qint64>::min();
    int m_offsetSeconds = 0;
};
