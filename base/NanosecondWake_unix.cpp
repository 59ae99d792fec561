#include "base/NanosecondWake.h"

#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#endif

#ifdef Q_OS_LINUX

namespace {
constexpr qint64 kNsPerSecond = 1000LL * 1000 * 1000;
}  // namespace

// A timerfd on CLOCK_MONOTONIC, the clock of QElapsedTimer and so of the program's waits.
class NanosecondWake::Timer {
public:
    Timer(int fd, QObject* owner) : m_fd(fd), m_notifier(static_cast<qintptr>(fd), QSocketNotifier::Read, owner) {}
    ~Timer() { close(m_fd); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    QSocketNotifier& notifier() { return m_notifier; }

    void arm(qint64 ns)
    {
        itimerspec when{};
        // A zero value would disarm the timer; the earliest wake is one nanosecond.
        const qint64 due = qMax<qint64>(ns, 1);
        when.it_value.tv_sec = static_cast<time_t>(due / kNsPerSecond);
        when.it_value.tv_nsec = static_cast<long>(due % kNsPerSecond);
        timerfd_settime(m_fd, 0, &when, nullptr);
    }

    void disarm()
    {
        // Setting the timer also drops an expiry not yet read.
        const itimerspec never{};
        timerfd_settime(m_fd, 0, &never, nullptr);
    }

    // Whether an expiry is there to be read: false when a stop or a new arming dropped it.
    bool takeExpiry()
    {
        std::uint64_t expirations = 0;
        return read(m_fd, &expirations, sizeof expirations) == static_cast<ssize_t>(sizeof expirations);
    }

private:
    int m_fd = -1;
    QSocketNotifier m_notifier;
};

NanosecondWake::NanosecondWake(QObject* parent) : QObject(parent)
{
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0)
        return;
    m_timer = std::make_unique<Timer>(fd, this);
    connect(&m_timer->notifier(), &QSocketNotifier::activated, this, &NanosecondWake::fired);
}

NanosecondWake::~NanosecondWake() = default;

void NanosecondWake::start(qint64 ns)
{
    if (m_timer)
        m_timer->arm(ns);
}

void NanosecondWake::stop()
{
    if (m_timer)
        m_timer->disarm();
}

void NanosecondWake::fired()
{
    if (m_timer && m_timer->takeExpiry())
        emit timeout();
}

#else  // other Unix systems have no timer finer than the event loop's

class NanosecondWake::Timer {};

NanosecondWake::NanosecondWake(QObject* parent) : QObject(parent) {}
NanosecondWake::~NanosecondWake() = default;
void NanosecondWake::start(qint64 ns) { Q_UNUSED(ns); }
void NanosecondWake::stop() {}
void NanosecondWake::fired() {}

#endif
