// Runs inside a private mount namespace, with a tiny tmpfs mounted on DIR: saves the
// old sample profile, fills the file system, tries to save the new one, and reports.
//   helper_full_disk DIR no-space|partial|no-inode
// Output, one "key value" per line:
//   old_save 1                     the first save, on the empty disk, worked
//   save_ok 0|1 / save_path / save_reason / save_errno
//   prof_data_is_new 0|1           the working values changed all the same
//   content <hex of Loto.dat after the failed save>
//   entries <names in DIR but the fillers, sorted, joined by '/'>
//   after_free_ok 0|1 / after_free_is_new 0|1   a save once room is made again
#include "ProfileExamples.h"

#include "profile/ModMain.h"
#include "profile/ProfileFormat.h"
#include "profile/ProfileStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 kPage = 4096;

void Print(const char* key, const QString& value)
{
    std::printf("%s %s\n", key, value.toUtf8().constData());
}

QByteArray Local(const QString& s) { return QFile::encodeName(s); }

// Writes into `path` until the file system says no more; returns the bytes written.
qint64 FillWith(const QString& path)
{
    const int fd = ::open(Local(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    static const char block[kPage] = {};
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::write(fd, block, sizeof block);
        if (n <= 0)
            break;
        total += n;
    }
    ::close(fd);
    return total;
}

// Creates empty files until no inode is left; returns how many.
int UseUpInodes(const QDir& dir)
{
    int count = 0;
    for (;; ++count) {
        const QByteArray name = Local(dir.filePath(QStringLiteral("inode-%1").arg(count)));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            break;
        ::close(fd);
    }
    return count;
}

bool IsFiller(const QString& name)
{
    return name.startsWith(QStringLiteral("filler")) || name.startsWith(QStringLiteral("inode-"));
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: helper_full_disk DIR no-space|partial|no-inode\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QByteArray mode(argv[2]);
    ModMain m;
    m.App_Path = dir.path();

    const SaveResult first = SaveProfile(m, ProfileExamples::exampleTexts());
    Print("old_save", first.ok ? QStringLiteral("1") : QStringLiteral("0"));
    if (!first.ok)
        return 3;

    if (mode == "no-inode") {
        Print("inodes_used", QString::number(UseUpInodes(dir)));
    } else {
        const QString filler = dir.filePath(QStringLiteral("filler"));
        const qint64 filled = FillWith(filler);
        Print("filled", QString::number(filled));
        if (mode == "partial") {
            // One page free: a part of the new file fits, the rest does not.
            const int rc = ::truncate(Local(filler).constData(), filled - kPage);
            Print("freed", QString::number(rc == 0 ? kPage : 0));
        }
    }

    const SaveResult r = SaveProfile(m, ProfileExamples::longTexts());
    Print("save_ok", r.ok ? QStringLiteral("1") : QStringLiteral("0"));
    Print("save_path", r.path);
    Print("save_reason", r.reason);
    Print("save_errno", QString::number(r.systemError));
    Print("prof_data_is_new", m.Prof_Data == ProfileExamples::longTexts() ? QStringLiteral("1") : QStringLiteral("0"));

    QFile file(dir.filePath(QStringLiteral("Loto.dat")));
    Print("content", file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toHex()) : QStringLiteral("unreadable"));
    file.close();

    QStringList entries;
    const QStringList all = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : all) {
        if (!IsFiller(name))
            entries.append(name);
    }
    Print("entries", entries.join(u'/'));

    for (const QString& name : all) {
        if (IsFiller(name))
            QFile::remove(dir.filePath(name));
    }
    const SaveResult again = SaveProfile(m, ProfileExamples::longTexts());
    Print("after_free_ok", again.ok ? QStringLiteral("1") : QStringLiteral("0"));
    QFile back(dir.filePath(QStringLiteral("Loto.dat")));
    const bool isNew = back.open(QIODevice::ReadOnly) && back.readAll() == ProfileFormat::format(ProfileExamples::longTexts());
    Print("after_free_is_new", isNew ? QStringLiteral("1") : QStringLiteral("0"));
    std::fflush(stdout);
    return 0;
}
