#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

// Everything a folder's listing and its modification time tell, to show that
// something left a folder exactly as it was.
struct FolderState {
    QStringList entries;  // hidden ones included
    qint64 mtimeNs = -1;
};

#ifdef Q_OS_WIN
namespace folderstate {
// A folder opened for its times (a folder needs the backup-semantics flag).
inline HANDLE openFolder(const QString& folder, DWORD access)
{
    const std::wstring path = QDir::toNativeSeparators(folder).toStdWString();
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}
// 100-nanosecond ticks since 1601, the unit of FILETIME.
constexpr qint64 kNsPerTick = 100;
}  // namespace folderstate
#endif

inline FolderState stateOf(const QString& folder)
{
    FolderState state;
    state.entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
#ifdef Q_OS_WIN
    const HANDLE handle = folderstate::openFolder(folder, FILE_READ_ATTRIBUTES);
    if (handle != INVALID_HANDLE_VALUE) {
        FILETIME written{};
        if (GetFileTime(handle, nullptr, nullptr, &written) != 0)
            state.mtimeNs = ((qint64(written.dwHighDateTime) << 32) | written.dwLowDateTime) * folderstate::kNsPerTick;
        CloseHandle(handle);
    }
#else
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) == 0)
        state.mtimeNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
#endif
    return state;
}

// Dates `folder` far back, so that any change to it shows in its modification time
// however soon it comes: no waiting for the clock to move on.
inline bool dateBack(const QString& folder)
{
#ifdef Q_OS_WIN
    const HANDLE handle = folderstate::openFolder(folder, FILE_WRITE_ATTRIBUTES);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    // 2001-09-09, as on Unix: 1e9 seconds after 1970, which is 11644473600 s after 1601.
    constexpr qint64 kTicks = (1'000'000'000LL + 11'644'473'600LL) * 10'000'000LL;
    FILETIME when{static_cast<DWORD>(kTicks & 0xffffffff), static_cast<DWORD>(kTicks >> 32)};
    const bool done = SetFileTime(handle, nullptr, &when, &when) != 0;
    CloseHandle(handle);
    return done;
#else
    const timespec times[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0) == 0;
#endif
}
