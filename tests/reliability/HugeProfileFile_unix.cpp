/*
 * Builds the awkward test files with plain file-system calls, none of which reads the result, so
 * an endless or silent file cannot hold up its own making.
 */
#include "HugeProfileFile.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

HugeProfileFile::ReadCount HugeProfileFile::readCount()
{
    // rchar of /proc/self/io.
    return ReadCount::AlwaysKept;
}

HugeProfileFile::Made HugeProfileFile::extendWithHole(const QString& path, qint64 size, QString& how)
{
    QFile file(path);
    // ReadWrite keeps the bytes already there, where WriteOnly alone would empty the file; resize
    // then adds NULs after them up to `size`.
    if (!file.open(QIODevice::ReadWrite) || !file.resize(size))
        return Made::Failed;
    how = QStringLiteral("a hole made by truncate");
    return Made::Yes;
}

HugeProfileFile::Made HugeProfileFile::makeSpecial(Special special, const QString& folder, const QString& path, QString& how)
{
    switch (special) {
    case Special::Fifo:
        how = QStringLiteral("a FIFO");
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? Made::Yes : Made::Failed;
    case Special::LinkToFifo: {
        how = QStringLiteral("a link to a FIFO");
        const QString fifo = QDir(folder).filePath(QStringLiteral("fifo"));
        // The FIFO stays in `folder` beside the link. mkfifo fails on a name that exists, so a
        // second call in the same folder gives Failed.
        if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
            return Made::Failed;
        return QFile::link(fifo, path) ? Made::Yes : Made::Failed;
    }
    case Special::LinkToZero:
        how = QStringLiteral("a link to /dev/zero");
        return QFile::link(QStringLiteral("/dev/zero"), path) ? Made::Yes : Made::Failed;
    case Special::LinkToRandom:
        how = QStringLiteral("a link to /dev/urandom");
        return QFile::link(QStringLiteral("/dev/urandom"), path) ? Made::Yes : Made::Failed;
    }
    // Reached only by a value outside the enumerators, as each case returns.
    return Made::Failed;
}
