#include "profile/ModMain.h"
#include "profile/ProfileFormat.h"
#include "profile/ProfileLocation.h"
#include "profile/ProfileStore.h"

#include "ProfileExamples.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using ProfileExamples::list;
using ProfileExamples::texts;
const QStringList& kExampleValues = ProfileExamples::kValues;
const QByteArray& kExampleLine = ProfileExamples::kLine;
const QByteArray& kEmptyLine = ProfileExamples::kEmptyLine;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// While alive, files of this process cannot grow beyond `bytes`: a write stops
// short as on a full disk (root is not exempt, unlike with permission bits).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return m_active; }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_active = false;
};

}  // namespace

class TestProfileStore : public QObject {
    Q_OBJECT

private slots:
    // Which entries of a folder make LoadProfile read the profile: exactly a plain
    // file named Loto.dat, whatever else stands beside it.
    void findsTheProfileFile_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<bool>("found");

        QTest::newRow("Loto.dat alone") << QStringList{QStringLiteral("Loto.dat")} << QStringList{} << true;
        QTest::newRow("another .dat listed before it")
            << QStringList{QStringLiteral("A.dat"), QStringLiteral("0.dat"), QStringLiteral("Loto.dat"), QStringLiteral("zz.dat")}
            << QStringList{} << true;
        QTest::newRow("beside a case-differing twin")
            << QStringList{QStringLiteral("LOTO.DAT"), QStringLiteral("Loto.dat")} << QStringList{} << true;
        QTest::newRow("nothing") << QStringList{} << QStringList{} << false;
        QTest::newRow("other .dat files only") << QStringList{QStringLiteral("a.dat"), QStringLiteral("Loto.dat.bak")} << QStringList{} << false;
        QTest::newRow("name differs in case: loto.dat") << QStringList{QStringLiteral("loto.dat")} << QStringList{} << false;
        QTest::newRow("name differs in case: Loto.DAT") << QStringList{QStringLiteral("Loto.DAT")} << QStringList{} << false;
        QTest::newRow("hidden look-alike") << QStringList{QStringLiteral(".Loto.dat")} << QStringList{} << false;
        QTest::newRow("a folder named Loto.dat") << QStringList{} << QStringList{QStringLiteral("Loto.dat")} << false;
    }
    void findsTheProfileFile()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        QFETCH(bool, found);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const QString& name : files)
            QVERIFY(writeFile(dir.filePath(name), kExampleLine));
        for (const QString& name : folders)
            QVERIFY(QDir(dir.path()).mkdir(name));

        QCOMPARE(findProfileFile(dir.path()), found ? dir.filePath(QStringLiteral("Loto.dat")) : QString());

        ModMain m;
        m.App_Path = dir.path();
        LoadProfile(m);
        const QStringList expected = found ? kExampleValues : QStringList(8, QString());
        QCOMPARE(list(m.File_Data), expected);
        QCOMPARE(list(m.Prof_Data), expected);
    }

    void aFifoNamedLotoDatIsNotRead()
    {
        // Opening a FIFO for reading would wait for a writer for ever.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("Loto.dat"))).constData(), 0600) == 0);
        QVERIFY(findProfileFile(dir.path()).isEmpty());
        ModMain m;
        m.App_Path = dir.path();
        LoadProfile(m);
        QCOMPARE(list(m.Prof_Data), QStringList(8, QString()));
    }

    void loadReadsTheFirstLineOnly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("values");

        QTest::newRow("example") << kExampleLine << kExampleValues;
        QTest::newRow("text after field 8") << kExampleLine.chopped(2) + ",\"5\",\"6\"\r\nmore\r\n" << kExampleValues;
        QTest::newRow("short file")
            << QByteArray("\"1999\",\"0930\"")
            << QStringList{QStringLiteral("1999"), QStringLiteral("0930"), QString(), QString(), QString(), QString(), QString(), QString()};
        QTest::newRow("broken file") << QByteArray("\"1999") << QStringList(8, QString());
        QTest::newRow("empty file") << QByteArray() << QStringList(8, QString());
        QTest::newRow("8 MiB without a line end") << QByteArray(8 << 20, '"') << QStringList(8, QString());
        QTest::newRow("8 MiB after a good line") << kExampleLine.chopped(2) + QByteArray(8 << 20, 'x') << kExampleValues;
    }
    void loadReadsTheFirstLineOnly()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, values);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeFile(dir.filePath(QStringLiteral("Loto.dat")), bytes));
        ModMain m;
        m.App_Path = dir.path();
        LoadProfile(m);
        QCOMPARE(list(m.File_Data), values);
        QCOMPARE(list(m.Prof_Data), values);
    }

    void loadWithoutAFileCreatesNone()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ModMain m;
        m.App_Path = dir.path();
        m.Prof_Data[0] = QStringLiteral("stale");
        LoadProfile(m);
        QCOMPARE(list(m.Prof_Data), QStringList(8, QString()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList{});
    }

    void saveWritesExactBytesAndReadsBack_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("example: 66 bytes") << kExampleValues << kExampleLine;
        QTest::newRow("eight empty values: 25 bytes") << QStringList(8, QString()) << kEmptyLine;
        QTest::newRow("leading zeros survive")
            << QStringList{QStringLiteral("0001"), QStringLiteral("0930"), QString(), QString(), QString(),
                           QStringLiteral("0216"), QString(), QStringLiteral("07")}
            << QByteArray("\"0001\",\"0930\",\"\",\"\",\"\",\"0216\",\"\",\"07\"\r\n");
    }
    void saveWritesExactBytesAndReadsBack()
    {
        QFETCH(QStringList, values);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // An older profile and another .dat file stand in the folder already.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("Loto.dat")), "\"old\",\"old\",\"old\",\"old\",\"old\",\"old\",\"old\",\"old\"\r\n"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("A.dat")), "other"));

        ModMain m;
        m.App_Path = dir.path();
        const SaveResult result = SaveProfile(m, texts(values));
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(result.path, dir.filePath(QStringLiteral("Loto.dat")));
        QCOMPARE(list(m.Prof_Data), values);
        QVERIFY(m.File_Data == ProfileTexts{});  // saving leaves the start-up values alone

        QCOMPARE(readAll(dir.filePath(QStringLiteral("Loto.dat"))), bytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{QStringLiteral("A.dat"), QStringLiteral("Loto.dat")}));

        ModMain next;  // the next start
        next.App_Path = dir.path();
        LoadProfile(next);
        QCOMPARE(list(next.Prof_Data), values);
    }

    void applyTouchesNoFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeFile(dir.filePath(QStringLiteral("Loto.dat")), kEmptyLine));
        ModMain m;
        m.App_Path = dir.path();
        LoadProfile(m);
        ApplyProfile(m, texts(kExampleValues));
        QCOMPARE(list(m.Prof_Data), kExampleValues);
        QVERIFY(m.File_Data == ProfileTexts{});
        QCOMPARE(readAll(dir.filePath(QStringLiteral("Loto.dat"))), kEmptyLine);
    }

    void failedSaveIsReportedAndStillApplies()
    {
        // The application folder is a regular file, so no file can be made inside it.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString blocker = dir.filePath(QStringLiteral("notAFolder"));
        QVERIFY(writeFile(blocker, kEmptyLine));

        ModMain m;
        m.App_Path = blocker;
        m.Prof_Data[0] = QStringLiteral("before");
        const SaveResult result = SaveProfile(m, texts(kExampleValues));
        QVERIFY(!result.ok);
        QCOMPARE(result.path, resolveProfileLocation(blocker).writePath);
        QVERIFY(result.path.endsWith(QStringLiteral("/notAFolder/Loto.dat")));
        QVERIFY(!result.reason.isEmpty());
        QCOMPARE(list(m.Prof_Data), kExampleValues);
        QCOMPARE(readAll(blocker), kEmptyLine);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("notAFolder")});
    }

    void shortWriteKeepsTheOldFile()
    {
        // A disk that fills up during the save: the old profile must stay whole,
        // not be replaced by a truncated one.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Loto.dat"));
        QVERIFY(writeFile(path, kEmptyLine));

        SaveResult result;
        {
            const FileSizeLimit limit(30);
            if (!limit.active())
                QSKIP("cannot limit the file size");
            result = writeProfileFile(path, texts(kExampleValues));
        }
        QVERIFY(!result.ok);
        QCOMPARE(result.path, path);
        QVERIFY(!result.reason.isEmpty());
        QCOMPARE(readAll(path), kEmptyLine);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Loto.dat")});
    }
};

QTEST_GUILESS_MAIN(TestProfileStore)
#include "tst_profilestore.moc"
