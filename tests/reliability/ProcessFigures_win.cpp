#include "ProcessFigures.h"

#include <algorithm>

#include <windows.h>
#include <psapi.h>

// ReadTransferCount: all the process's read calls, files and pipes alike, as rchar
// counts them on Linux; asking reads nothing. Wine keeps no such count and answers 0.
long long ProcessFigures::bytesReadSoFar(long long& askingBytes)
{
    askingBytes = 0;
    IO_COUNTERS counters{};
    if (!::GetProcessIoCounters(::GetCurrentProcess(), &counters))
        return -1;
    return static_cast<long long>(counters.ReadTransferCount);
}

// The larger of the peak working set (the counterpart of VmHWM) and the peak of the
// memory committed to the process: a buffer that Windows has trimmed from the working
// set still counts in the second. Wine gives VmHWM as the first, and for the second
// only what is committed now.
long long ProcessFigures::peakKiB()
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return static_cast<long long>(std::max(counters.PeakWorkingSetSize, counters.PeakPagefileUsage) / 1024);
}
