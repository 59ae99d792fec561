#include "base/NanosecondWake.h"

#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace {

#ifdef Q_OS_LINUX
constexpr qint64 kNsPerSecond = 1000LL * 1000 * 1000;

void arm(int fd, qint64 ns)
{
    itimerspec when{};
    // A zero value would disarm the timer; the earliest wake is one nanosecond.
    const qint64 due = qMax<qint64>(ns, 1);
    when.it_value.tv_sec = static_cast<time_t>(due / kNsPerSecond);
    when.it_value.tv_nsec = static_cast<long>(due % kNsPerSecond);
    timerfd_settime(fd, 0, &when, nullptr);
}
#endif

}  // namespace

NanosecondWake::NanosecondWake(QObject* parent) : QObject(parent)
{
#ifdef Q_OS_LINUX
    // CLOCK_MONOTONIC, the clock of QElapsedTimer and so of the program's waits.
    m_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd >= 0) {
        m_notifier = new QSocketNotifier(static_cast<qintptr>(m_fd), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &NanosecondWake::fired);
    }
#endif
}

NanosecondWake::~NanosecondWake()
{
#ifdef Q_OS_LINUX
    delete m_notifier;
    if (m_fd >= 0)
        close(m_fd);
#endif
}

void NanosecondWake::start(qint64 ns)
{
#ifdef Q_OS_LINUX
    if (m_fd >= 0)
        arm(m_fd, ns);
#else
    Q_UNUSED(ns);
#endif
}

void NanosecondWake::stop()
{
#ifdef Q_OS_LINUX
    if (m_fd >= 0) {
        // Setting the timer also drops an expiry not yet read.
        const itimerspec never{};
        timerfd_settime(m_fd, 0, &never, nullptr);
    }
#endif
}

void NanosecondWake::fired()
{
#ifdef Q_OS_LINUX
    std::uint64_t expirations = 0;
    if (read(m_fd, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations))
        return;  // dropped by a stop or a new arming
#endif
    emit timeout();
}
