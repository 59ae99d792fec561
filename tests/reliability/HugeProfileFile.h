#pragma once

#include <QString>

// The parts of tst_huge_profile that are the platform's (HugeProfileFile_unix.cpp /
// HugeProfileFile_win.cpp): how a file gets a hole, what else than a plain file a
// Loto.dat can be, and whether the system counts the bytes a process reads.
namespace HugeProfileFile {

enum class Made { Yes, NoRoom, NotOnThisSystem, Failed };

// Whether the read count that helper_load_profile reports can be missing here.
enum class ReadCount { AlwaysKept, MayBeMissing };
ReadCount readCount();

// Makes the file at `path`, which holds what comes before the hole, `size` bytes long,
// the rest NUL bytes that take no room on disk where the file system allows (Linux's
// file systems, NTFS). Where it does not, the hole takes its size on disk: NoRoom
// when that much is not free. `how` says which it became.
Made extendWithHole(const QString& path, qint64 size, QString& how);

// Loto.dat as a thing that never ends or never answers, no plain file: a FIFO
// without a writer, or a link to one, to /dev/zero or to /dev/urandom.
enum class Special { Fifo, LinkToFifo, LinkToZero, LinkToRandom };
// Makes `path` (in the folder `folder`) that thing; NotOnThisSystem, with the reason
// in `how`, where a folder cannot hold it.
Made makeSpecial(Special special, const QString& folder, const QString& path, QString& how);

}  // namespace HugeProfileFile
