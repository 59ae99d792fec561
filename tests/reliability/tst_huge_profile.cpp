// Hostile profile files at start-up: a 1 GiB sparse file, 1 GiB of random bytes, and
// things named Loto.dat that are no plain file. Loading reads the first line only, up
// to its bound: the bytes it reads stay within that bound, its peak memory does not grow
// with the file, and it never hangs. A helper does the load as start-up does and reports
// the bytes the load read (from the system's count of the process) and its peak memory.
// Where the system keeps no count of the reads (Wine), every case is still loaded and
// checked, with the peak memory and the values standing in for the count: a load that
// reads the file whole holds the 1 GiB it read, which the peak shows. One that read on
// and threw the bytes away would be seen by the count alone.
#include "HugeProfileFile.h"
#include "ProfileExamples.h"

#include "profile/ProfileFormat.h"
#include "profile/ProfileStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

class tst_huge_profile : public QObject {
    Q_OBJECT

    static constexpr qint64 kHugeBytes = qint64(1) << 30;
    static constexpr qint64 kChunk = qint64(1) << 20;
    // Above the peak of a load of a normal file, a load may use at most this much more.
    static constexpr qint64 kPeakMarginKiB = 16 * 1024;
    // A load that never finishes hangs; a normal one takes milliseconds.
    static constexpr int kHangMs = 60000;

public:
    enum class Kind { SparseFile, ProfileThenHole, RandomBytes, RandomBytesOneLine, Fifo, LinkToFifo, Folder, LinkToZero, LinkToRandom };
    Q_ENUM(Kind)
    enum class Expect { Empty, OldValues, Bounded };
    Q_ENUM(Expect)
    // What shows that a load kept to the bound: the system's count of the bytes read, or,
    // where it keeps none, the peak memory and the values alone.
    enum class BoundSeen { ByReadCount, ByPeakMemory };

private slots:
    void initTestCase();
    void loadReadsTheFirstLineOnly_data();
    void loadReadsTheFirstLineOnly();

private:
    struct Measure {
        qint64 readBytes = -1;
        qint64 peakKiB = 0;
        QList<qint64> lengths;
        QStringList heads;
    };
    bool RunLoad(const QString& folder, Measure& out, QString& error);

    Measure m_normal;
    BoundSeen m_boundSeen = BoundSeen::ByReadCount;
};

namespace {

QString Helper() { return QString::fromUtf8(HELPER_LOAD_PROFILE); }

bool WriteRandom(const QString& path, qint64 size, qint64 chunk, bool withoutLineBreaks)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(chunk, Qt::Uninitialized);
    QRandomGenerator rng(0x5eed);
    for (qint64 done = 0; done < size; done += chunk) {
        rng.fillRange(reinterpret_cast<quint32*>(block.data()), chunk / 4);
        if (withoutLineBreaks) {
            for (char& c : block) {
                if (c == '\n' || c == '\r')
                    c = 'x';
            }
        }
        if (f.write(block) != block.size())
            return false;
    }
    return f.flush();
}

}  // namespace

bool tst_huge_profile::RunLoad(const QString& folder, Measure& out, QString& error)
{
    QProcess p;
    p.start(Helper(), QStringList{folder});
    if (!p.waitForFinished(kHangMs)) {
        p.kill();
        p.waitForFinished();
        error = QStringLiteral("the load did not finish within %1 s: it hangs").arg(kHangMs / 1000);
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = QStringLiteral("the load failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    // A Windows helper ends its lines with CR LF; an empty value leaves the line's last word empty.
    for (QByteArray line : p.readAllStandardOutput().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QList<QByteArray> w = line.split(' ');
        if (w.size() == 2 && w[0] == "read")
            out.readBytes = w[1].toLongLong();
        else if (w.size() == 2 && w[0] == "peak")
            out.peakKiB = w[1].toLongLong();
        else if (w.size() == 3 && w[0].startsWith("field")) {
            out.lengths.append(w[1].toLongLong());
            out.heads.append(QString::fromLatin1(w[2]));
        }
    }
    if (out.lengths.size() != kProfileValueCount || out.readBytes < 0 || out.peakKiB <= 0) {
        error = QStringLiteral("the helper did not report its figures and eight values");
        return false;
    }
    return true;
}

void tst_huge_profile::initTestCase()
{
    QVERIFY2(QFileInfo(Helper()).isExecutable(), qPrintable(Helper()));
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Loto.dat"));
    QVERIFY(writeProfileFile(path, ProfileExamples::exampleTexts()).ok);
    QString error;
    QVERIFY2(RunLoad(dir.path(), m_normal, error), qPrintable(error));
    qInfo("normal %lld-byte Loto.dat: read %lld bytes, peak %lld KiB", QFileInfo(path).size(), m_normal.readBytes,
          m_normal.peakKiB);
    if (m_normal.readBytes == 0 && HugeProfileFile::readCount() == HugeProfileFile::ReadCount::MayBeMissing) {
        // Wine: GetProcessIoCounters answers 0. A load past the bound would hold at least
        // the 1 GiB it read, which the peak shows.
        m_boundSeen = BoundSeen::ByPeakMemory;
        qInfo("this system keeps no count of the bytes a process reads (Wine): in every case the peak memory "
              "(at most %lld KiB above a normal load) and the values stand in for the read count",
              kPeakMarginKiB);
        return;
    }
    // The count sees the load: a normal file is read whole, and nothing else is.
    QCOMPARE(m_normal.readBytes, QFileInfo(path).size());
}

void tst_huge_profile::loadReadsTheFirstLineOnly_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Expect>("expect");
    QTest::newRow("1 GiB sparse file: one line of NUL bytes") << Kind::SparseFile << Expect::Empty;
    QTest::newRow("a profile line, then a 1 GiB hole") << Kind::ProfileThenHole << Expect::OldValues;
    QTest::newRow("1 GiB of random bytes") << Kind::RandomBytes << Expect::Bounded;
    QTest::newRow("1 GiB of random bytes without a line break") << Kind::RandomBytesOneLine << Expect::Bounded;
    QTest::newRow("a FIFO named Loto.dat, no writer") << Kind::Fifo << Expect::Empty;
    QTest::newRow("Loto.dat linked to a FIFO, no writer") << Kind::LinkToFifo << Expect::Empty;
    QTest::newRow("a folder named Loto.dat") << Kind::Folder << Expect::Empty;
    QTest::newRow("Loto.dat linked to /dev/zero") << Kind::LinkToZero << Expect::Empty;
    QTest::newRow("Loto.dat linked to /dev/urandom") << Kind::LinkToRandom << Expect::Bounded;
}

void tst_huge_profile::loadReadsTheFirstLineOnly()
{
    QFETCH(Kind, kind);
    QFETCH(Expect, expect);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Loto.dat"));
    QString how;
    HugeProfileFile::Made made = HugeProfileFile::Made::Yes;
    switch (kind) {
    case Kind::SparseFile:
    case Kind::ProfileThenHole: {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == Kind::ProfileThenHole)
            QVERIFY(f.write(ProfileFormat::format(ProfileExamples::exampleTexts())) > 0);
        f.close();
        made = HugeProfileFile::extendWithHole(path, kHugeBytes, how);
        break;
    }
    case Kind::RandomBytes:
    case Kind::RandomBytesOneLine:
        if (QStorageInfo(dir.path()).bytesAvailable() < kHugeBytes + kHugeBytes / 2)
            QSKIP("less than 1.5 GiB free in the temporary folder for a 1 GiB file of random bytes");
        QVERIFY2(WriteRandom(path, kHugeBytes, kChunk, kind == Kind::RandomBytesOneLine), "cannot write 1 GiB into the temporary folder");
        how = QStringLiteral("written");
        break;
    case Kind::Folder:
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Loto.dat")));
        how = QStringLiteral("a folder");
        break;
    case Kind::Fifo:
        made = HugeProfileFile::makeSpecial(HugeProfileFile::Special::Fifo, dir.path(), path, how);
        break;
    case Kind::LinkToFifo:
        made = HugeProfileFile::makeSpecial(HugeProfileFile::Special::LinkToFifo, dir.path(), path, how);
        break;
    case Kind::LinkToZero:
        made = HugeProfileFile::makeSpecial(HugeProfileFile::Special::LinkToZero, dir.path(), path, how);
        break;
    case Kind::LinkToRandom:
        made = HugeProfileFile::makeSpecial(HugeProfileFile::Special::LinkToRandom, dir.path(), path, how);
        break;
    }
    switch (made) {
    case HugeProfileFile::Made::Yes:
        break;
    case HugeProfileFile::Made::NoRoom:
        QSKIP("this file system makes no sparse files, and has not 1.5 GiB free for a 1 GiB hole");
    case HugeProfileFile::Made::NotOnThisSystem:
        QSKIP(qPrintable(how));
    case HugeProfileFile::Made::Failed:
        QFAIL(qPrintable(QStringLiteral("cannot make %1 as Loto.dat").arg(how)));
    }

    Measure m;
    QString error;
    QVERIFY2(RunLoad(dir.path(), m, error), qPrintable(error));
    qInfo("Loto.dat as %s: read %lld bytes, peak %lld KiB (normal file %lld KiB)", qPrintable(how), m.readBytes, m.peakKiB,
          m_normal.peakKiB);

    switch (m_boundSeen) {
    case BoundSeen::ByReadCount:
        // The bound of a line, and the one byte after it that tells whether the line goes on.
        QVERIFY2(m.readBytes <= ProfileFormat::kReadBytes, "the load reads beyond the bound of one line");
        break;
    case BoundSeen::ByPeakMemory:
        qInfo("no read count here: the peak memory and the values stand in for it");
        break;
    }
    QVERIFY2(m.peakKiB <= m_normal.peakKiB + kPeakMarginKiB, "the peak memory grows with the file");
    for (int k = 0; k < kProfileValueCount; ++k) {
        const qint64 length = m.lengths[k];
        switch (expect) {
        case Expect::Empty:
            QCOMPARE(length, 0);
            break;
        case Expect::OldValues:
            QCOMPARE(m.heads[k], QString::fromLatin1(ProfileExamples::exampleTexts()[static_cast<std::size_t>(k)].toUtf8().toHex()));
            break;
        case Expect::Bounded:
            // Decoding can turn one invalid byte into one replacement character, no more.
            QVERIFY(length <= ProfileFormat::kMaxLineBytes);
            break;
        }
    }
}

QTEST_GUILESS_MAIN(tst_huge_profile)
#include "tst_huge_profile.moc"
