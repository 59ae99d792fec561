// Loads the profile of DIR as start-up does and prints what it found:
//   read <bytes that the load read, from any file>
//   peak <the peak resident memory of the program so far, KiB>
//   field<k> <length> <the first 16 bytes, UTF-8 as hex>
//   helper_load_profile DIR
#include "profile/ModMain.h"
#include "profile/ProfileStore.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
#include <psapi.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
// The bytes this process has read so far (all its read calls, files and pipes alike,
// as rchar counts them on Linux); asking costs no read, so `textBytes` is 0.
long long BytesReadSoFar(long long& textBytes)
{
    textBytes = 0;
    IO_COUNTERS counters{};
    if (!GetProcessIoCounters(GetCurrentProcess(), &counters))
        return -1;
    return static_cast<long long>(counters.ReadTransferCount);
}

// The peak working set of this program in KiB, the counterpart of VmHWM.
long long PeakKiB()
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return static_cast<long long>(counters.PeakWorkingSetSize / 1024);
}
#else
std::string ReadProcFile(const char* path)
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
long long ValueOf(const std::string& text, const char* key)
{
    const std::size_t at = text.find(key);
    if (at == std::string::npos)
        return -1;
    return std::atoll(text.c_str() + at + std::strlen(key));
}

// The bytes this process has read so far (rchar of /proc/self/io), and in `textBytes`
// the size of that report, which the reading of it adds to the next count.
long long BytesReadSoFar(long long& textBytes)
{
    const std::string text = ReadProcFile("/proc/self/io");
    textBytes = static_cast<long long>(text.size());
    return ValueOf(text, "rchar:");
}

// The peak resident memory of this program in KiB. Unlike getrusage, whose peak keeps
// that of the process this one was forked from, it starts afresh at exec.
long long PeakKiB()
{
    return ValueOf(ReadProcFile("/proc/self/status"), "VmHWM:");
}
#endif

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: helper_load_profile DIR\n");
        return 2;
    }
    ModMain m;
    m.App_Path = QString::fromLocal8Bit(argv[1]);
    long long reportBytes = 0;
    long long unused = 0;
    const long long before = BytesReadSoFar(reportBytes);
    LoadProfile(m);
    const long long after = BytesReadSoFar(unused);
    if (before < 0 || after < 0) {
        std::fprintf(stderr, "helper_load_profile: /proc/self/io gives no rchar\n");
        return 1;
    }
    std::printf("read %lld\n", after - before - reportBytes);
    std::printf("peak %lld\n", PeakKiB());
    for (int k = 0; k < kProfileValueCount; ++k) {
        const QString& v = m.Prof_Data[static_cast<std::size_t>(k)];
        std::printf("field%d %lld %s\n", k + 1, static_cast<long long>(v.size()),
                    v.left(16).toUtf8().toHex().constData());
    }
    return 0;
}
