/*
 * Asks getrusage for the whole process's times; a timeval of 2 s and 500000 µs becomes 2.5.
 */
#include "CpuTimes.h"

#include <sys/resource.h>

CpuTimes CpuTimes::ofThisProcess()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& tv) {
        return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
    };
    return CpuTimes{seconds(usage.ru_utime), seconds(usage.ru_stime)};
}
