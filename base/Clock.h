#pragma once

#include <QtGlobal>

// Today's local date, as the lucky number reads it.
struct Ymd {
    int year = 0;   // four digits
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
};

// The program's only source of time. Wall-clock readings feed the random source;
// every wait is measured on the monotonic reading, so midnight and clock changes
// neither stretch nor cut a wait.
class Clock {
public:
    static constexpr qint64 kNsPerMs = 1000 * 1000;
    static constexpr qint64 kNsPerSecond = 1000 * kNsPerMs;

    virtual ~Clock() = default;

    // Seconds since local midnight, with a fractional part; falls back to 0 at midnight.
    virtual float SecondsOfDay() const = 0;
    virtual Ymd TodayYmd() const = 0;
    // Nanoseconds on a clock that never goes backwards; its origin is arbitrary.
    // Fine enough that a wait ending at the first reading past its length ends
    // no noticeable time after it.
    virtual qint64 monotonicNs() const = 0;
};
