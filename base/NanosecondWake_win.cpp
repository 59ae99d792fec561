#include "base/NanosecondWake_p.h"

#include <QWinEventNotifier>

#include <windows.h>

namespace {

// Older headers lack it; the flag is Windows 10 1803's, and older systems refuse it.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
constexpr DWORD CREATE_WAITABLE_TIMER_HIGH_RESOLUTION = 0x00000002;
#endif

// SetWaitableTimer counts in 100-nanosecond units; a negative due time is relative.
constexpr qint64 kNsPerTick = 100;

// An auto-reset high-resolution waitable timer, watched by the event loop. Its
// expiry reaches the owner as a posted event, so a stop or a new arming cannot take
// back one already on its way; `m_armed` drops such a stale one.
class WaitableTimer final : public NanosecondWake::Timer {
public:
    WaitableTimer(HANDLE handle, QObject* owner) : m_handle(handle), m_notifier(handle, owner) {}
    ~WaitableTimer() override
    {
        m_notifier.setEnabled(false);
        CancelWaitableTimer(m_handle);
        CloseHandle(m_handle);
    }
    WaitableTimer(const WaitableTimer&) = delete;
    WaitableTimer& operator=(const WaitableTimer&) = delete;

    QWinEventNotifier& notifier() { return m_notifier; }

    void arm(qint64 ns) override
    {
        // Rounded up, so the wake never comes before the moment; the earliest is one tick.
        const qint64 ticks = qMax<qint64>((ns + kNsPerTick - 1) / kNsPerTick, 1);
        LARGE_INTEGER due{};
        due.QuadPart = -ticks;
        // Setting the timer also makes it unsignalled, dropping an expiry not yet seen.
        m_armed = SetWaitableTimer(m_handle, &due, 0, nullptr, nullptr, FALSE) != 0;
    }

    void disarm() override
    {
        CancelWaitableTimer(m_handle);
        m_armed = false;
    }

    bool takeExpiry() override
    {
        const bool armed = m_armed;
        m_armed = false;
        return armed;
    }

private:
    HANDLE m_handle = nullptr;
    QWinEventNotifier m_notifier;
    bool m_armed = false;
};

}  // namespace

std::unique_ptr<NanosecondWake::Timer> NanosecondWake::Timer::create(NanosecondWake* owner)
{
    HANDLE handle = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (handle == nullptr)
        return nullptr;  // an older system: the owner's precise millisecond timer alone
    auto timer = std::make_unique<WaitableTimer>(handle, owner);
    QObject::connect(&timer->notifier(), &QWinEventNotifier::activated, owner, [owner] { notifyOwner(owner); });
    return timer;
}
