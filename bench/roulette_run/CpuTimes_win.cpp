/*
 * Turns the process's kernel and user FILETIMEs into seconds, or gives zeros if the query fails.
 */
#include "CpuTimes.h"

#include <windows.h>

namespace {

// A FILETIME duration counts 100 ns units.
constexpr double kFileTimeUnitsPerSecond = 1e7;

double seconds(const FILETIME& time)
{
    // Widened before the shift, because shifting a 32-bit value by 32 bits is undefined.
    const ULONGLONG units = (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return static_cast<double>(units) / kFileTimeUnitsPerSecond;
}

}  // namespace

CpuTimes CpuTimes::ofThisProcess()
{
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return CpuTimes{};
    return CpuTimes{seconds(user), seconds(kernel)};
}
