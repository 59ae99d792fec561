#pragma once

#include <QObject>
#include <QtGlobal>

#include <memory>

// Wakes the event loop once, a given number of nanoseconds from now, without
// rounding to whole milliseconds as timers of the event loop do. On Linux it is a
// timerfd watched by the event loop; on Windows a high-resolution waitable timer
// (Windows 10 1803 and later). Where the system has neither, arming it does
// nothing, so its owner keeps a millisecond timer beside it.
// The public side is NanosecondWake.cpp; the system's timer alone is per platform
// (NanosecondWake_p.h, NanosecondWake_unix.cpp / NanosecondWake_win.cpp).
class NanosecondWake : public QObject {
    Q_OBJECT
public:
    explicit NanosecondWake(QObject* parent = nullptr);
    ~NanosecondWake() override;

    bool isAvailable() const { return m_timer != nullptr; }
    // Fires timeout() once, `ns` from now (at once when `ns` is not positive);
    // replaces an earlier arming.
    void start(qint64 ns);
    void stop();

signals:
    void timeout();

public:
    // The system's timer and the event loop's watch on it (NanosecondWake_p.h);
    // opaque outside this class.
    class Timer;

private:
    void fired();

    std::unique_ptr<Timer> m_timer;
};
