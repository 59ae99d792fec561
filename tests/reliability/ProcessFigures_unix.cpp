#include "ProcessFigures.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::string readProcFile(const char* path)
{
    std::string text;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// The number after `key` in a text of "key: value" lines; -1 when it is missing.
long long valueOf(const std::string& text, const char* key)
{
    const std::size_t at = text.find(key);
    if (at == std::string::npos)
        return -1;
    return std::atoll(text.c_str() + at + std::strlen(key));
}

}  // namespace

// rchar of /proc/self/io; the size of that report is what reading it adds.
long long ProcessFigures::bytesReadSoFar(long long& askingBytes)
{
    const std::string text = readProcFile("/proc/self/io");
    askingBytes = static_cast<long long>(text.size());
    return valueOf(text, "rchar:");
}

// VmHWM, the peak resident memory. Unlike getrusage, whose peak keeps that of the
// process this one was forked from, it starts afresh at exec.
long long ProcessFigures::peakKiB()
{
    return valueOf(readProcFile("/proc/self/status"), "VmHWM:");
}
