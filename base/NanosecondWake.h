#pragma once

#include <QObject>
#include <QtGlobal>

class QSocketNotifier;

// Wakes the event loop once, a given number of nanoseconds from now, without
// rounding to whole milliseconds as timers of the event loop do. On Linux it is a
// timerfd watched by the event loop; elsewhere it is not available and arming it
// does nothing, so its owner keeps a millisecond timer beside it.
class NanosecondWake : public QObject {
    Q_OBJECT
public:
    explicit NanosecondWake(QObject* parent = nullptr);
    ~NanosecondWake() override;

    bool isAvailable() const { return m_fd >= 0; }
    // Fires timeout() once, `ns` from now (at once when `ns` is not positive);
    // replaces an earlier arming.
    void start(qint64 ns);
    void stop();

signals:
    void timeout();

private:
    void fired();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};
