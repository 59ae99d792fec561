#include "HugeProfileFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <windows.h>
#include <winioctl.h>

namespace {

// Room left beside a hole that takes its size on disk, for the rest of the system.
constexpr qint64 kSpareBytes = qint64(1) << 29;

}  // namespace

HugeProfileFile::ReadCount HugeProfileFile::readCount()
{
    // Windows counts every process's reads (GetProcessIoCounters); Wine answers 0.
    return ReadCount::MayBeMissing;
}

// Windows makes no hole when a file is lengthened: the file must be marked sparse first,
// which NTFS allows and FAT and exFAT do not. There the new bytes take their clusters.
HugeProfileFile::Made HugeProfileFile::extendWithHole(const QString& path, qint64 size, QString& how)
{
    const HANDLE file = ::CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                                      GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                      nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Made::Failed;
    DWORD returned = 0;
    const bool sparse = ::DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    if (!sparse && QStorageInfo(QFileInfo(path).absolutePath()).bytesAvailable() < size + kSpareBytes) {
        ::CloseHandle(file);
        return Made::NoRoom;
    }
    LARGE_INTEGER end{};
    end.QuadPart = size;
    const bool ok = ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
    ::CloseHandle(file);
    how = sparse ? QStringLiteral("a sparse file") : QStringLiteral("a file whose zeros take their room on disk");
    return ok ? Made::Yes : Made::Failed;
}

// A Windows folder holds no FIFO: named pipes live apart from files (\\.\pipe\), and the
// devices are reserved names (NUL, CON, COM1), which Loto.dat is not. A Loto.dat that
// reads without end or waits for a writer is Unix's alone.
HugeProfileFile::Made HugeProfileFile::makeSpecial(Special, const QString&, const QString&, QString& how)
{
    how = QStringLiteral("Unix only: a Windows folder holds no FIFO and no device");
    return Made::NotOnThisSystem;
}
