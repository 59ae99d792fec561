#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>

// Everything a folder's listing and its modification time tell, to show that
// something left a folder exactly as it was.
struct FolderState {
    QStringList entries;  // hidden ones included
    qint64 mtimeNs = -1;
};

inline FolderState stateOf(const QString& folder)
{
    FolderState state;
    state.entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) == 0)
        state.mtimeNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return state;
}

// Dates `folder` far back, so that any change to it shows in its modification time
// however soon it comes: no waiting for the clock to move on.
inline bool dateBack(const QString& folder)
{
    const timespec times[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0) == 0;
}
