#include "base/NanosecondWake_p.h"

#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace {

constexpr qint64 kNsPerSecond = 1000LL * 1000 * 1000;

// A timerfd on CLOCK_MONOTONIC, the clock of QElapsedTimer and so of the program's waits.
class TimerFd final : public NanosecondWake::Timer {
public:
    TimerFd(int fd, QObject* owner) : m_fd(fd), m_notifier(static_cast<qintptr>(fd), QSocketNotifier::Read, owner) {}
    ~TimerFd() override { close(m_fd); }
    TimerFd(const TimerFd&) = delete;
    TimerFd& operator=(const TimerFd&) = delete;

    QSocketNotifier& notifier() { return m_notifier; }

    void arm(qint64 ns) override
    {
        itimerspec when{};
        // A zero value would disarm the timer; the earliest wake is one nanosecond.
        const qint64 due = qMax<qint64>(ns, 1);
        when.it_value.tv_sec = static_cast<time_t>(due / kNsPerSecond);
        when.it_value.tv_nsec = static_cast<long>(due % kNsPerSecond);
        timerfd_settime(m_fd, 0, &when, nullptr);
    }

    void disarm() override
    {
        // Setting the timer also drops an expiry not yet read.
        const itimerspec never{};
        timerfd_settime(m_fd, 0, &never, nullptr);
    }

    bool takeExpiry() override
    {
        std::uint64_t expirations = 0;
        return read(m_fd, &expirations, sizeof expirations) == static_cast<ssize_t>(sizeof expirations);
    }

private:
    int m_fd = -1;
    QSocketNotifier m_notifier;
};

}  // namespace

std::unique_ptr<NanosecondWake::Timer> NanosecondWake::Timer::create(NanosecondWake* owner)
{
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto timer = std::make_unique<TimerFd>(fd, owner);
    QObject::connect(&timer->notifier(), &QSocketNotifier::activated, owner, [owner] { notifyOwner(owner); });
    return timer;
}

#else  // other Unix systems have no timer finer than the event loop's

std::unique_ptr<NanosecondWake::Timer> NanosecondWake::Timer::create(NanosecondWake*)
{
    return nullptr;
}

#endif
