/*
 * Checks how a profile of eight text values is loaded from and saved to Loto.dat, against real
 * files in temporary folders. A typical test lays out a folder, points ModMain's App_Path at it,
 * runs LoadProfile or SaveProfile, and then compares the values in memory, the SaveResult, the
 * exact bytes on disk and the folder's listing. LoadProfile fills File_Data and Prof_Data, while a
 * save changes Prof_Data even when it fails, so many tests check memory and disk separately. A
 * second ModMain on the same folder stands for the next start of the program. Cases that rest on
 * one system's file rules are compiled for that system and skipped on the other. Helpers that
 * change process-wide state (file-size limit, umask, environment) undo it by scope, so one test
 * does not disturb the next.
 */
#include "profile/FileReplace.h"
#include "profile/ModMain.h"
#include "profile/ProfileFormat.h"
#include "profile/ProfileLocation.h"
#include "profile/ProfileStore.h"

#include "base/AppId.h"

#include "EnvironmentScope.h"
#include "FolderState.h"
#include "ProfileExamples.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <thread>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using ProfileExamples::list;
using ProfileExamples::texts;
const QStringList& kExampleValues = ProfileExamples::kValues;
// The written form of kExampleValues: 41 characters of values, 16 quotes, 7 commas and CR LF make
// 66 bytes.
const QByteArray& kExampleLine = ProfileExamples::kLine;
const QByteArray& kEmptyLine = ProfileExamples::kEmptyLine;

// Makes the file or cuts an existing one to nothing first, but makes no folders: the parent must
// exist. The file is closed on return, so the code under test can open it straight away. A failed
// open or a short write gives false, which callers check before they rely on the setup.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

#ifndef Q_OS_WIN
// While alive, files of this process cannot grow beyond `bytes`: a write stops
// short as on a full disk (root is not exempt, unlike with permission bits).
class FileSizeLimit {
public:
    // Lowers the soft limit alone. The hard limit stays as it was, since an ordinary process could
    // not raise that again in the destructor.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default SIGXFSZ ends the process when a write goes past the limit. Ignored, it lets
        // the write fail with EFBIG, which the save can then report.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // The limit goes back before the signal handler does, so there is no moment in which the low
    // limit is in force and the signal could end the test program.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would restore the limit and the handler a second time, perhaps in the middle of
    // another scope.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // False when setrlimit refused the limit. Writes then go through in full, so a test must skip
    // instead of expecting a failure.
    bool active() const { return m_active; }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_active = false;
};

// The mask 07777 drops the file-type bits and keeps the permissions with set-user-id, set-group-id
// and sticky. A file that cannot be examined gives -1, which equals no mode. Because stat follows
// links, a link yields its target's mode.
int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

#endif

// An install tree in `root`: the program's folder bin/ beside the desktop entry (on
// Windows: with the installer's marker beside the program).
QString makeInstallTree(const QString& root)
{
    // `root` need not exist yet: mkpath makes the parents too, as the tests that pass a "prefix"
    // folder rely on. The result is the path of bin/, used as App_Path, or a null string when a
    // step failed.
    const QDir tree(root);
#ifdef Q_OS_WIN
    // mkpath has to come first, because writeFile makes no folder for the marker. The marker is an
    // empty file: its name and place are enough.
    if (!tree.mkpath(QStringLiteral("bin"))
        || !writeFile(tree.filePath(QStringLiteral("bin/") + QString::fromUtf16(kInstalledMarkerName)), QByteArray()))
        return QString();
    return tree.filePath(QStringLiteral("bin"));
#endif
    if (!tree.mkpath(QStringLiteral("bin")) || !tree.mkpath(QStringLiteral("share/applications")))
        return QString();
    // The entry lies in share/applications/ beside bin/ and not inside it, so on Unix bin/ itself
    // starts out empty. folderThatCannotBeMadeIsNamed counts on that at its end.
    if (!writeFile(tree.filePath(QStringLiteral("share/applications/") + QString::fromUtf16(kDesktopEntryFileName)), "[Desktop Entry]\n"))
        return QString();
    return tree.filePath(QStringLiteral("bin"));
}

// The longest values a settings field takes, mixed with short and empty ones.
QStringList longestMixedValues()
{
    // Four of the eight values have the full length, which makes the line long without any single
    // field being over its bound.
    const QString full(ProfileFormat::kMaxValueLength, u'3');
    return QStringList{full, QStringLiteral("0930"), full, QString(), full, QStringLiteral("7"), QString(), full};
}

#ifndef Q_OS_WIN
// While alive, new files get the mode bits 0666 less `mask`.
class UmaskScope {
public:
    // umask() returns the mask it replaces, so one call both sets the new one and saves the old.
    // The mask belongs to the whole process: files that other threads make meanwhile are affected
    // too.
    explicit UmaskScope(mode_t mask) : m_saved(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_saved); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t m_saved = 0;
};

#endif

}  // namespace

#ifndef Q_OS_WIN
// Qt Test keeps column values by meta-type, so the types used in addColumn and QFETCH are declared
// here. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(mode_t)
#endif
Q_DECLARE_METATYPE(SaveFailure)

class TestProfileStore : public QObject {
    Q_OBJECT

private slots:
    // Which entries of a folder make LoadProfile read the profile: exactly a plain
    // file named Loto.dat, whatever else stands beside it.
    void findsTheProfileFile_data()
    {
        // Qt Test calls a function ending in _data before the test of the same name, then runs the
        // test once for each row. The columns are fetched there by name and type, so both must
        // match what is declared here.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<bool>("found");

        QTest::newRow("Loto.dat alone") << QStringList{QStringLiteral("Loto.dat")} << QStringList{} << true;
        // A.dat and 0.dat sort before Loto.dat, so a search that settled for the first .dat file
        // in the listing would fail this row.
        QTest::newRow("another .dat listed before it")
            << QStringList{QStringLiteral("A.dat"), QStringLiteral("0.dat"), QStringLiteral("Loto.dat"), QStringLiteral("zz.dat")}
            << QStringList{} << true;
#ifndef Q_OS_WIN
        // A Windows folder cannot hold two names that differ in case only.
        QTest::newRow("beside a case-differing twin")
            << QStringList{QStringLiteral("LOTO.DAT"), QStringLiteral("Loto.dat")} << QStringList{} << true;
#endif
        QTest::newRow("nothing") << QStringList{} << QStringList{} << false;
        QTest::newRow("other .dat files only") << QStringList{QStringLiteral("a.dat"), QStringLiteral("Loto.dat.bak")} << QStringList{} << false;
        // On a file system that ignores case, opening "Loto.dat" would succeed for this file. The
        // expected result is still "not found", so the name as listed has to be compared exactly.
        QTest::newRow("name differs in case: loto.dat") << QStringList{QStringLiteral("loto.dat")} << QStringList{} << false;
        QTest::newRow("name differs in case: Loto.DAT") << QStringList{QStringLiteral("Loto.DAT")} << QStringList{} << false;
        QTest::newRow("hidden look-alike") << QStringList{QStringLiteral(".Loto.dat")} << QStringList{} << false;
        // The name matches, but the kind does not: an entry must be a plain file to count.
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

        // A hit gives the full path in the folder, a miss an empty string. Testing the lookup by
        // itself shows whether a wrong load comes from finding the file or from reading it.
        QCOMPARE(findProfileFile(dir.path()), found ? dir.filePath(QStringLiteral("Loto.dat")) : QString());

        ModMain m;
        m.App_Path = dir.path();
        LoadProfile(m);
        // A missing file is no error for LoadProfile: both sets of values become eight empty
        // strings.
        const QStringList expected = found ? kExampleValues : QStringList(8, QString());
        QCOMPARE(list(m.File_Data), expected);
        QCOMPARE(list(m.Prof_Data), expected);
    }

    void aFifoNamedLotoDatIsNotRead()
    {
#ifdef Q_OS_WIN
        QSKIP("FIFOs are Unix's");
#else
        // Opening a FIFO for reading would wait for a writer for ever.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("Loto.dat"))).constData(), 0600) == 0);
        // The lookup is checked before LoadProfile on purpose. If it offered the FIFO, this line
        // would end the test with a failure, where the load below would hang.
        QVERIFY(findProfileFile(dir.path()).isEmpty());
        ModMain m;
        m.App_Path = dir.path();
        LoadProfile(m);
        QCOMPARE(list(m.Prof_Data), QStringList(8, QString()));
#endif
    }

    void loadReadsTheFirstLineOnly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("values");

        QTest::newRow("example") << kExampleLine << kExampleValues;
        // chopped(2) takes off CR LF, so fields 9 and 10 continue the first line and a second line
        // follows. Both are ignored and the eight values stay as in the example.
        QTest::newRow("text after field 8") << kExampleLine.chopped(2) + ",\"5\",\"6\"\r\nmore\r\n" << kExampleValues;
        // Two fields and no line end: what is there is taken and the other six values are empty.
        QTest::newRow("short file")
            << QByteArray("\"1999\",\"0930\"")
            << QStringList{QStringLiteral("1999"), QStringLiteral("0930"), QString(), QString(), QString(), QString(), QString(), QString()};
        // The opening quote is never closed before the file ends, so field 1 counts as empty
        // instead of giving 1999.
        QTest::newRow("broken file") << QByteArray("\"1999") << QStringList(8, QString());
        QTest::newRow("empty file") << QByteArray() << QStringList(8, QString());
        // A file of 8,388,608 quotes and no line end must neither break the load nor yield a
        // value.
        QTest::newRow("8 MiB without a line end") << QByteArray(8 << 20, '"') << QStringList(8, QString());
        // The x's follow the closing quote of field 8 with no line end between. Text after a
        // closing quote does not belong to the value, so the eight values are intact.
        QTest::newRow("8 MiB after a good line") << kExampleLine.chopped(2) + QByteArray(8 << 20, 'x') << kExampleValues;
        // Passes through ProfileFormat::format first, so it proves that the longest line the
        // settings fields can produce still reads back whole.
        QTest::newRow("the longest values mixed with short ones")
            << ProfileFormat::format(texts(longestMixedValues())) << longestMixedValues();
        // The byte-order mark, the blanks around fields and the x after a closing quote are
        // dropped, and unquoted fields count like quoted ones. The literal is split after \xBF
        // because the digits of 1999 would otherwise be taken as more of the hex escape.
        QTest::newRow("hand-edited: byte-order mark, blanks, no quotes")
            << QByteArray("\xEF\xBB\xBF" "1999, \"0930\" ,12345678 ,242,\"19981231\"x,0216,19990406,23\r\n") << kExampleValues;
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
        // A load sets the start-up values and the working values alike; they differ only after a
        // later apply or save.
        QCOMPARE(list(m.File_Data), values);
        QCOMPARE(list(m.Prof_Data), values);
    }

    void loadWithoutAFileCreatesNone()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dateBack(dir.path()));
        const FolderState before = stateOf(dir.path());
        ModMain m;
        m.App_Path = dir.path();
        // A value from before the load must not survive it: finding no file has to clear the
        // field, not leave it as it was.
        m.Prof_Data[0] = QStringLiteral("stale");
        LoadProfile(m);
        QCOMPARE(list(m.Prof_Data), QStringList(8, QString()));
        QCOMPARE(stateOf(dir.path()).entries, QStringList{});
        // The listing alone would miss a file that was made and removed again. Such a file changes
        // the folder's modification time, so the time is compared as well.
        QCOMPARE(stateOf(dir.path()).mtimeNs, before.mtimeNs);
    }

    void loadLeavesTheFolderAsItWas()
    {
        // Reading the profile writes nothing beside it, not even for a moment.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeFile(dir.filePath(QStringLiteral("Loto.dat")), kExampleLine));
        QVERIFY(dateBack(dir.path()));
        const FolderState before = stateOf(dir.path());
        ModMain m;
        m.App_Path = dir.path();
        LoadProfile(m);
        QCOMPARE(list(m.Prof_Data), kExampleValues);
        QCOMPARE(stateOf(dir.path()).entries, before.entries);
        QCOMPARE(stateOf(dir.path()).mtimeNs, before.mtimeNs);
    }

    void saveWritesExactBytesAndReadsBack_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("example: 66 bytes") << kExampleValues << kExampleLine;
        // Eight empty values still get their quotes: 16 quotes, 7 commas and CR LF are 25 bytes.
        QTest::newRow("eight empty values: 25 bytes") << QStringList(8, QString()) << kEmptyLine;
        // Values are texts, not numbers: 0001 must not come back as 1, nor 07 as 7.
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
        // The folder has no marks of an installed copy, so the save goes beside the program, to
        // the file that LoadProfile reads there.
        const SaveResult result = SaveProfile(m, texts(values));
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(result.path, dir.filePath(QStringLiteral("Loto.dat")));
        QCOMPARE(list(m.Prof_Data), values);
        QVERIFY(m.File_Data == ProfileTexts{});  // saving leaves the start-up values alone

        // The old line has 49 bytes: longer than the 25 of the empty row and shorter than the 66
        // of the example. Bytes left over from it would therefore show in the shorter rows.
        QCOMPARE(readAll(dir.filePath(QStringLiteral("Loto.dat"))), bytes);
        // Hidden files are listed too, so a temporary file left by the save would be seen whatever
        // its name. A.dat must still be there.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{QStringLiteral("A.dat"), QStringLiteral("Loto.dat")}));

        // A fresh object holds nothing from the save, so its values can come from the file alone.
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
        // The file held eight empty values, so the start-up values equal a default ProfileTexts.
        // Had ApplyProfile changed them along with the working values, they would now be the
        // example's.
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
        // A value that differs from the new ones, so the later check shows that the failed save
        // really replaced the working values.
        m.Prof_Data[0] = QStringLiteral("before");
        const SaveResult result = SaveProfile(m, texts(kExampleValues));
        QVERIFY(!result.ok);
        // A failed save still names the file it was meant to write, and it is the one
        // resolveProfileLocation gives for the same folder.
        QCOMPARE(result.path, resolveProfileLocation(blocker).writePath);
        QVERIFY(result.path.endsWith(QStringLiteral("/notAFolder/Loto.dat")));
#ifdef Q_OS_WIN
        // ERROR_PATH_NOT_FOUND or ERROR_DIRECTORY, as the system chooses.
        QCOMPARE(result.failure, SaveFailure::FolderMissing);
        QVERIFY2(!result.reason.isEmpty(), "the system's own text follows the cause");
#else
        // A path that leads through a regular file fails with ENOTDIR. The number and the system's
        // text for it are both passed on, so a message can be built from either.
        QCOMPARE(result.systemError, ENOTDIR);
        QCOMPARE(result.reason, qt_error_string(ENOTDIR));
#endif
        QCOMPARE(list(m.Prof_Data), kExampleValues);
        QCOMPARE(readAll(blocker), kEmptyLine);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("notAFolder")});
    }

    void shortWriteKeepsTheOldFile()
    {
#ifdef Q_OS_WIN
        QSKIP("a file-size limit (RLIMIT_FSIZE) is Unix's; aFileHeldOpenFailsAsInUse checks a refused Windows save");
#else
        // A disk that fills up during the save: the old profile must stay whole,
        // not be replaced by a truncated one.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Loto.dat"));
        QVERIFY(writeFile(path, kEmptyLine));

        // Declared outside the inner block so that it outlives the limit. The checks below run
        // with the old limit back in force and can write their own output freely.
        SaveResult result;
        {
            // 30 bytes lie between the old file's 25 and the new line's 66: the write can begin
            // but not finish, which is the case a full disk gives.
            const FileSizeLimit limit(30);
            if (!limit.active())
                QSKIP("cannot limit the file size");
            result = writeProfileFile(path, texts(kExampleValues));
        }
        QVERIFY(!result.ok);
        QCOMPARE(result.path, path);
        QCOMPARE(result.systemError, EFBIG);
        QCOMPARE(result.reason, qt_error_string(EFBIG));
        // Unchanged bytes show that the new line was not written straight into the old file, which
        // would have cut it off at 30 bytes.
        QCOMPARE(readAll(path), kEmptyLine);
        // The unfinished temporary file has to be cleared away after the failure as well.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Loto.dat")});
#endif
    }

    void aLineTooLongToReadBackIsNotWritten()
    {
        // Values longer than a field takes come only from a hand-made file; lengthened
        // further they would make a line that the next start could not read whole.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Loto.dat"));
        QVERIFY(writeFile(path, kExampleLine));
        ProfileTexts values;
        // The quotes, commas and CR LF around eight values take 25 bytes and the other seven
        // values are empty, so this value makes the line exactly kMaxLineBytes long. The bound
        // itself is still allowed: the write succeeds and reads back whole.
        values[0] = QString(ProfileFormat::kMaxLineBytes - 25, u'1');
        QCOMPARE(ProfileFormat::format(values).size(), ProfileFormat::kMaxLineBytes);
        QVERIFY(writeProfileFile(path, values).ok);
        QCOMPARE(readProfileFile(path), values);

        // One more character makes the line kMaxLineBytes + 1 bytes, the smallest length that must
        // be refused.
        values[7] = QStringLiteral("2");
        ModMain m;
        m.App_Path = dir.path();
        const SaveResult result = SaveProfile(m, values);
        QVERIFY(!result.ok);
        QCOMPARE(result.failure, SaveFailure::ValuesTooLong);
        QCOMPARE(result.systemError, 0);
        QVERIFY(result.reason.isEmpty());  // the program's own refusal: no system text
        QCOMPARE(m.Prof_Data, values);  // applied all the same
        // The earlier line at the bound is still there. One byte more would mean that the refused
        // line had been written after all.
        QCOMPARE(readAll(path).size(), ProfileFormat::kMaxLineBytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Loto.dat")});
    }

    void saveKeepsTheModeBits_data()
    {
#ifdef Q_OS_WIN
        // A skip in the data function also skips the test that would use its rows.
        QSKIP("mode bits are Unix's; readOnlyAttributeRefusesTheSave checks Windows' read-only attribute");
#else
        QTest::addColumn<int>("mode");
        QTest::newRow("read-only for all: 0444") << 0444;
        QTest::newRow("owner only: 0600") << 0600;
        QTest::newRow("group may read: 0640") << 0640;
        QTest::newRow("executable: 0755") << 0755;
        QTest::newRow("nobody: 0000") << 0000;
        // Four octal digits: a save that copied the nine permission bits alone would lose the
        // set-group-id bit and give 0664.
        QTest::newRow("set-group-id: 02664") << 02664;
#endif
    }
    // Root may write any file, and so replaces a write-protected one too, keeping its
    // mode bits; an ordinary user's save over a file without the owner's write bit
    // fails (tst_write_protected_profile tries that as another user).
    void saveKeepsTheModeBits()
    {
#ifdef Q_OS_WIN
        QSKIP("mode bits are Unix's");
#else
        QFETCH(int, mode);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Loto.dat"));
        QVERIFY(writeFile(path, kEmptyLine));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        // The system may drop the set-group-id bit without an error, so the mode is read back
        // before the save. A failure here means the setup did not work, not the save.
        QCOMPARE(modeOf(path), mode);

        ModMain m;
        m.App_Path = dir.path();
        const SaveResult result = SaveProfile(m, texts(kExampleValues));
        // For an ordinary user the owner's write bit decides: 0600, 0640, 0755 and 02664 can be
        // saved over, 0444 and 0000 cannot. Root may write in all six cases.
        const bool mayWrite = ::geteuid() == 0 || (mode & 0200) != 0;
        QCOMPARE(result.ok, mayWrite);
        QCOMPARE(result.failure, mayWrite ? SaveFailure::None : SaveFailure::FileNotWritable);
        // Has to come before the chmod below, which overwrites the mode that is being checked. It
        // holds for refused saves too.
        QCOMPARE(modeOf(path), mode);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);  // readable for the check, whoever runs it
        QCOMPARE(readAll(path), mayWrite ? kExampleLine : kEmptyLine);
        // The working values change whether or not the file could be written.
        QCOMPARE(list(m.Prof_Data), kExampleValues);
#endif
    }

    void newFileFollowsTheUmask_data()
    {
#ifdef Q_OS_WIN
        QSKIP("the umask is Unix's");
#else
        QTest::addColumn<mode_t>("mask");
        QTest::addColumn<int>("mode");
        // 0666 less 022 leaves 0644. Row 077 alone would not tell a fixed 0600 from a mode that
        // follows the mask, so the other two rows are needed.
        QTest::newRow("022") << mode_t(022) << 0644;
        QTest::newRow("077") << mode_t(077) << 0600;
        QTest::newRow("002") << mode_t(002) << 0664;
#endif
    }
    void newFileFollowsTheUmask()
    {
#ifdef Q_OS_WIN
        QSKIP("the umask is Unix's");
#else
        QFETCH(mode_t, mask);
        QFETCH(int, mode);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        SaveResult result;
        {
            // The temporary folder exists before the mask is set, so the mask acts on the profile
            // alone. The block ends before the checks, which puts the old mask back even if one of
            // them fails.
            const UmaskScope umask(mask);
            result = writeProfileFile(dir.filePath(QStringLiteral("Loto.dat")), texts(kExampleValues));
        }
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("Loto.dat"))), mode);
#endif
    }

    void saveThroughALinkReplacesItsTarget()
    {
#ifdef Q_OS_WIN
        QSKIP("a symbolic link needs a privilege on Windows, and Qt's links there are shortcuts");
#else
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The target has another name and lies in another folder than the link, so a file written
        // under the wrong name or in the wrong place would show.
        const QString target = dir.filePath(QStringLiteral("kept/profile.txt"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("kept")));
        QVERIFY(writeFile(target, kEmptyLine));
        QVERIFY(QFile::link(target, dir.filePath(QStringLiteral("Loto.dat"))));
        ModMain m;
        m.App_Path = dir.path();
        QVERIFY(SaveProfile(m, texts(kExampleValues)).ok);
        // Renaming a new file over the link itself would put a plain file in its place and leave
        // the target old. The save must follow the link and replace what it points to.
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("Loto.dat"))).isSymLink());
        QCOMPARE(readAll(target), kExampleLine);
        // Looks in the target's folder, where a leftover of the replacement would lie. The target
        // must still be the one file there.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("kept"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("profile.txt")});
#endif
    }

    // An installed copy reads a shipped Loto.dat until its first save, which makes the
    // per-user folder and file; from then on the per-user file wins. The program's
    // folder stays as it was throughout.
    void installedCopyKeepsOutOfItsFolder()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString bin = makeInstallTree(root.path());
        QVERIFY(!bin.isEmpty());
        // Its first value, 1961, differs from the example's 1999, so a load tells which of the two
        // files it read.
        const QByteArray shipped("\"1961\",\"0101\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
        QVERIFY(writeFile(QDir(bin).filePath(QStringLiteral("Loto.dat")), shipped));
        // Dated back and recorded after the shipped file is written, since writing it changes the
        // folder's modification time.
        QVERIFY(dateBack(bin));
        const FolderState binBefore = stateOf(bin);
        EnvironmentScope environment;
#ifdef Q_OS_WIN
        const QString data = root.filePath(QStringLiteral("home/AppData/Roaming"));
        environment.set("APPDATA", QDir::toNativeSeparators(data));
#else
        const QString data = root.filePath(QStringLiteral("home/.local/share"));
        // A null string leaves the variable unset, so the per-user folder has to come from HOME,
        // as .local/share below it.
        environment.set("XDG_DATA_HOME", QString());
        environment.set("HOME", root.filePath(QStringLiteral("home")));
#endif
        const QString perUser = data + QStringLiteral("/soruveka");

        ModMain m;
        m.App_Path = bin;
        LoadProfile(m);
        // No per-user file exists yet, so the load falls back to the shipped one.
        QCOMPARE(m.Prof_Data[0], QStringLiteral("1961"));
        QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("home"))));  // nothing made at start-up

        const SaveResult result = SaveProfile(m, texts(kExampleValues));
        QVERIFY2(result.ok, qPrintable(result.reason));
        // The save goes to the per-user folder although the values were read from the program's
        // folder: where a profile was found does not decide where it is written.
        QCOMPARE(result.path, perUser + QStringLiteral("/Loto.dat"));
        QCOMPARE(readAll(result.path), kExampleLine);
#ifndef Q_OS_WIN
        // The folder is made for its owner alone, though the test sets no umask that would bring
        // this about.
        QCOMPARE(modeOf(perUser), 0700);
#endif
        QCOMPARE(stateOf(bin).entries, binBefore.entries);
        // An unchanged modification time shows that not even a temporary file was made in the
        // program's folder.
        QCOMPARE(stateOf(bin).mtimeNs, binBefore.mtimeNs);
        QCOMPARE(readAll(QDir(bin).filePath(QStringLiteral("Loto.dat"))), shipped);

        // Both files exist now, and getting the example values back proves that the per-user one
        // is preferred.
        ModMain next;
        next.App_Path = bin;
        LoadProfile(next);
        QCOMPARE(list(next.Prof_Data), kExampleValues);
    }

    // A save that cannot make the per-user folder says which folder and why; the
    // working values change all the same and nothing is left behind.
    void folderThatCannotBeMadeIsNamed_data()
    {
#ifdef Q_OS_WIN
        QSKIP("XDG_DATA_HOME and HOME are Unix's; perUserFolderThatCannotBeMadeIsNamed checks %APPDATA%");
#else
        QTest::addColumn<QString>("dataHome");  // in the temporary folder; null: unset
        QTest::addColumn<QString>("home");      // likewise
        QTest::addColumn<QString>("plainFile"); // a regular file made first
        QTest::addColumn<QString>("failing");   // the folder named in the reason; null: none
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("path");      // the file to be written; null: none

        // A null string stands for an unset variable; the checks tell it apart from a path by
        // isNull().
        const QString unset;
        // plain is a file, so plain/share cannot be made below it. The reason names plain, the
        // entry that is in the way, while the result's path still gives the full file name that
        // was wanted.
        QTest::newRow("a regular file in place of a parent folder")
            << QStringLiteral("plain/share") << unset << QStringLiteral("plain") << QStringLiteral("plain") << int(ENOTDIR)
            << QStringLiteral("plain/share/soruveka/Loto.dat");
        // Here the parent folder data exists and the last step fails: the plain file bears the
        // per-user folder's own name.
        QTest::newRow("a regular file in place of the per-user folder")
            << QStringLiteral("data") << unset << QStringLiteral("data/soruveka") << QStringLiteral("data/soruveka")
            << int(ENOTDIR) << QStringLiteral("data/soruveka/Loto.dat");
        QTest::newRow("a regular file as HOME")
            << unset << QStringLiteral("plain") << QStringLiteral("plain") << QStringLiteral("plain") << int(ENOTDIR)
            << QStringLiteral("plain/.local/share/soruveka/Loto.dat");
        // Neither variable gives a folder, so there is no path to report and no folder to name.
        // The error is ENOENT.
        QTest::newRow("no home folder at all") << unset << unset << QString() << unset << int(ENOENT) << unset;
#endif
    }
    void folderThatCannotBeMadeIsNamed()
    {
#ifdef Q_OS_WIN
        QSKIP("XDG_DATA_HOME and HOME are Unix's");
#else
        QFETCH(QString, dataHome);
        QFETCH(QString, home);
        QFETCH(QString, plainFile);
        QFETCH(QString, failing);
        QFETCH(int, error);
        QFETCH(QString, path);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString bin = makeInstallTree(root.filePath(QStringLiteral("prefix")));
        QVERIFY(!bin.isEmpty());
        if (!plainFile.isEmpty()) {
            // Makes the folders above the plain file, such as data for data/soruveka. For plain
            // itself that is the temporary folder, which exists already.
            QVERIFY(QDir(root.path()).mkpath(QFileInfo(root.filePath(plainFile)).path()));
            QVERIFY(writeFile(root.filePath(plainFile), "x"));
        }
        // Null has to stay null: filePath would turn it into a path in the temporary folder, and
        // the variable would then be set instead of unset.
        const auto inRoot = [&](const QString& relative) { return relative.isNull() ? QString() : root.filePath(relative); };
        EnvironmentScope environment;
        environment.set("XDG_DATA_HOME", inRoot(dataHome));
        environment.set("HOME", inRoot(home));
        // Taken once the setup is complete, since making bin's tree or the plain file changes this
        // folder's time.
        QVERIFY(dateBack(root.path()));
        const FolderState before = stateOf(root.path());

        ModMain m;
        m.App_Path = bin;
        const SaveResult result = SaveProfile(m, texts(kExampleValues));
        QVERIFY(!result.ok);
        QCOMPARE(result.systemError, error);
        QCOMPARE(result.path, inRoot(path));
        // With a folder to name, the whole text is fixed: its path, a colon and the system's
        // message. Without one, just the system's message is required to appear somewhere in it.
        if (!failing.isNull())
            QCOMPARE(result.reason, inRoot(failing) + QStringLiteral(": ") + qt_error_string(error));
        else
            QVERIFY2(result.reason.contains(qt_error_string(error)), qPrintable(result.reason));
        // A doubled slash would mean that the path was joined from parts without care for
        // separators.
        QVERIFY2(!result.reason.contains(QStringLiteral("//")), qPrintable(result.reason));
        QCOMPARE(list(m.Prof_Data), kExampleValues);
        QCOMPARE(stateOf(root.path()).entries, before.entries);
        QCOMPARE(stateOf(root.path()).mtimeNs, before.mtimeNs);
        // The save must not fall back to the program's folder when the per-user one cannot be
        // made.
        QCOMPARE(stateOf(bin).entries, QStringList{});
#endif
    }

    // Windows' counterparts of the mode-bit and file-size cases: a file marked
    // read-only, and a file that another program holds open without letting anyone
    // replace it, refuse the save with their own cause and stay whole; a per-user
    // folder that cannot be made is named.
    void readOnlyAttributeRefusesTheSave()
    {
#ifndef Q_OS_WIN
        QSKIP("the read-only attribute is Windows'; saveKeepsTheModeBits checks Unix");
#else
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Loto.dat"));
        QVERIFY(writeFile(path, kEmptyLine));
        // The Windows calls below take wide strings, and the path is given native backslashes for
        // them.
        const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
        QVERIFY(SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_READONLY));
        ModMain m;
        m.App_Path = dir.path();
        const SaveResult result = SaveProfile(m, texts(kExampleValues));
        QVERIFY(!result.ok);
        QCOMPARE(result.failure, SaveFailure::FileNotWritable);
        QCOMPARE(result.systemError, int(ERROR_ACCESS_DENIED));
        QVERIFY(!result.reason.isEmpty());
        QCOMPARE(list(m.Prof_Data), kExampleValues);
        QCOMPARE(readAll(path), kEmptyLine);
        // The attribute is still set: the save did not clear it to get its way and did not put a
        // new file without it in the same place.
        QVERIFY((GetFileAttributesW(native.c_str()) & FILE_ATTRIBUTE_READONLY) != 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Loto.dat")});
        // Windows does not delete a file marked read-only, so the mark is taken off to let the
        // temporary folder be removed.
        SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
    }

    void aFileHeldOpenFailsAsInUse_data()
    {
#ifndef Q_OS_WIN
        QSKIP("sharing modes are Windows'; a Unix file held open is replaced all the same");
#else
        QTest::addColumn<int>("share");  // what the other program lets others do meanwhile
        QTest::newRow("shares nothing") << 0;
        QTest::newRow("lets others read") << int(FILE_SHARE_READ);
        // Even with reading and writing shared, the file cannot be replaced: that needs
        // FILE_SHARE_DELETE, which none of the rows grants.
        QTest::newRow("lets others read and write, not delete") << int(FILE_SHARE_READ | FILE_SHARE_WRITE);
#endif
    }
    void aFileHeldOpenFailsAsInUse()
    {
#ifdef Q_OS_WIN
        QFETCH(int, share);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Loto.dat"));
        QVERIFY(writeFile(path, kEmptyLine));
        const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
        // Another program's handle, as an editor or a backup tool keeps one.
        const HANDLE held = CreateFileW(native.c_str(), GENERIC_READ, DWORD(share), nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
        ModMain m;
        m.App_Path = dir.path();
        const SaveResult result = SaveProfile(m, texts(kExampleValues));
        // Closed before the checks. With nothing shared, readAll could not open the file, and a
        // check that fails leaves the function at once, with the handle still open.
        CloseHandle(held);
        QVERIFY(!result.ok);
        QCOMPARE(result.failure, SaveFailure::FileInUse);
        // The sharing violation is what sets this case apart from a read-only file, which gives
        // ERROR_ACCESS_DENIED and FileNotWritable.
        QCOMPARE(result.systemError, int(ERROR_SHARING_VIOLATION));
        QCOMPARE(list(m.Prof_Data), kExampleValues);
        QCOMPARE(readAll(path), kEmptyLine);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Loto.dat")});
        // Once the other program lets go, the save goes through.
        QVERIFY(SaveProfile(m, texts(kExampleValues)).ok);
        QCOMPARE(readAll(path), kExampleLine);
#endif
    }

    // A virus scanner or the indexer holds a file for a moment after it was written:
    // the save waits for it briefly and goes through.
    void aFileHeldForAMomentIsSaved_data()
    {
#ifndef Q_OS_WIN
        QSKIP("sharing modes are Windows'");
#else
        QTest::addColumn<int>("share");
        QTest::addColumn<int>("holdMs");
        QTest::newRow("shares nothing, 200 ms") << 0 << 200;
        QTest::newRow("lets others read, 100 ms") << int(FILE_SHARE_READ) << 100;
        // With no wait the handle may be closed before, during or after the save's first try; the
        // save has to succeed in each case.
        QTest::newRow("shares nothing, let go at once") << 0 << 0;
#endif
    }
    void aFileHeldForAMomentIsSaved()
    {
#ifdef Q_OS_WIN
        QFETCH(int, share);
        QFETCH(int, holdMs);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Loto.dat"));
        QVERIFY(writeFile(path, kEmptyLine));
        const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
        const HANDLE held = CreateFileW(native.c_str(), GENERIC_READ, DWORD(share), nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
        // The handle is let go from a second thread because SaveProfile keeps this one busy. The
        // hold begins before the save, so with 200 ms the first try normally meets a locked file.
        std::thread letGo([held, holdMs] {
            Sleep(DWORD(holdMs));
            CloseHandle(held);
        });
        ModMain m;
        m.App_Path = dir.path();
        const SaveResult result = SaveProfile(m, texts(kExampleValues));
        // Joined before any check: a failed check returns from the function, and destroying a
        // thread that is still joinable ends the whole program. After it the handle is closed for
        // certain, so readAll can open the file.
        letGo.join();
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(readAll(path), kExampleLine);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Loto.dat")});
#endif
    }

    // A folder deeper than MAX_PATH (a user's long folder names, a synced folder):
    // the save lands there and reads back.
    void aProfileDeeperThanMaxPathSavesAndReadsBack()
    {
#ifndef Q_OS_WIN
        QSKIP("MAX_PATH is Windows'; a Unix path has room for this");
#else
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString deep = QDir::toNativeSeparators(dir.path());
        // 23 Japanese characters and 30 x's make 53, well within what one folder name may have.
        // The non-ASCII part also tests that the path is passed on as wide characters.
        const QString part = QStringLiteral(u"プロフィール保存先のとても長いフォルダーの名前") + QString(30, u'x');
        // Counts the separator and the 8 characters of Loto.dat, so the loop stops once the full
        // file path has at least 300 characters, past MAX_PATH's 260. Each turn adds 54.
        while (deep.size() + 1 + QStringLiteral("Loto.dat").size() < 300) {
            deep += u'\\' + part;
            const std::wstring longName = L"\\\\?\\" + deep.toStdWString();
            QVERIFY2(CreateDirectoryW(longName.c_str(), nullptr), qPrintable(deep));
        }
        const QString folder = QDir::fromNativeSeparators(deep);
        const QString path = folder + QStringLiteral("/Loto.dat");
        QVERIFY2(path.size() >= 300, qPrintable(QString::number(path.size())));
        ModMain m;
        m.App_Path = folder;
        // Twice: a first save makes the file, a second replaces it.
        for (int i = 0; i < 2; ++i) {
            const SaveResult result = SaveProfile(m, texts(kExampleValues));
            QVERIFY2(result.ok, qPrintable(result.reason));
        }
        ModMain loaded;
        loaded.App_Path = folder;
        LoadProfile(loaded);
        QCOMPARE(list(loaded.File_Data), kExampleValues);
        // Asks Windows directly under the prefixed name, so the file is shown to lie at the full
        // path without relying on the code under test for the answer.
        const std::wstring longFile = L"\\\\?\\" + QDir::toNativeSeparators(path).toStdWString();
        QVERIFY(GetFileAttributesW(longFile.c_str()) != INVALID_FILE_ATTRIBUTES);
#endif
    }

    // An installed copy whose %APPDATA% lies deeper than MAX_PATH allows for a folder
    // name: the folders on the way are made, and the save reads back.
    void aPerUserFolderDeeperThanMaxPathIsMade()
    {
#ifndef Q_OS_WIN
        QSKIP("%APPDATA% and MAX_PATH are Windows'");
#else
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString bin = makeInstallTree(root.filePath(QStringLiteral("prefix")));
        QVERIFY(!bin.isEmpty());
        QString appData = root.path();
        // Each turn adds 55 characters until there are at least 280. None of these folders is made
        // here, so the save has to make every level, including those past the limit.
        while (appData.size() < 280)
            appData += QStringLiteral("/a-roaming-folder-with-a-long-name-") + QString(20, u'y');  // ASCII: the variable goes through the code page
        EnvironmentScope environment;
        environment.set("APPDATA", QDir::toNativeSeparators(appData));
        ModMain m;
        m.App_Path = bin;
        const SaveResult result = SaveProfile(m, texts(kExampleValues));
        QVERIFY2(result.ok, qPrintable(result.reason));
        // The result's path keeps forward slashes although APPDATA was set with backslashes.
        QCOMPARE(result.path, appData + QStringLiteral("/soruveka/Loto.dat"));
        ModMain loaded;
        loaded.App_Path = bin;
        LoadProfile(loaded);
        QCOMPARE(list(loaded.File_Data), kExampleValues);
#endif
    }

    void perUserFolderThatCannotBeMadeIsNamed()
    {
#ifndef Q_OS_WIN
        QSKIP("%APPDATA% is Windows'; folderThatCannotBeMadeIsNamed checks Unix");
#else
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString bin = makeInstallTree(root.filePath(QStringLiteral("prefix")));
        QVERIFY(!bin.isEmpty());
        // A plain file where the roaming folder should be.
        const QString plain = root.filePath(QStringLiteral("Roaming"));
        QVERIFY(writeFile(plain, "x"));
        EnvironmentScope environment;
        environment.set("APPDATA", QDir::toNativeSeparators(plain));
        ModMain m;
        m.App_Path = bin;
        const SaveResult result = SaveProfile(m, texts(kExampleValues));
        QVERIFY(!result.ok);
        QCOMPARE(result.failure, SaveFailure::FolderMissing);
        QCOMPARE(result.path, plain + QStringLiteral("/soruveka/Loto.dat"));
        // The reason names the plain file in the way, not the soruveka folder below it, and shows
        // it with native separators, unlike result.path.
        QVERIFY2(result.reason.startsWith(QDir::toNativeSeparators(plain) + QStringLiteral(": ")), qPrintable(result.reason));
        QCOMPARE(list(m.Prof_Data), kExampleValues);
        QCOMPARE(readAll(plain), QByteArray("x"));
        // The installer's marker is still the one file in bin, so the save did not turn to the
        // program's folder instead.
        QCOMPARE(QDir(bin).entryList(QDir::Files), QStringList{QString::fromUtf16(kInstalledMarkerName)});
#endif
    }

    // Values the written form cannot carry: nothing is written, the result says which
    // value and where, and the values still apply.
    void valuesTheFileCannotCarryWriteNothing_data()
    {
        QTest::addColumn<QStringList>("values");
        // `field` counts the values from 0 and `position` counts UTF-16 units from 0 within that
        // value.
        QTest::addColumn<int>("field");
        QTest::addColumn<qsizetype>("position");
        QStringList quote = kExampleValues;
        // The quote is the third character of 09"30, so position 2 is expected. Written as it
        // stands it would end the field early.
        quote[1] = QStringLiteral("09\"30");
        QTest::newRow("a double quote") << quote << 1 << qsizetype(2);
        QStringList breaks = kExampleValues;
        // CR comes first, at position 1 after the 2. The pair is reported where it starts.
        breaks[7] = QStringLiteral("2\r\n3");
        QTest::newRow("CR LF") << breaks << 7 << qsizetype(1);
        QStringList lf = kExampleValues;
        lf[4] = QStringLiteral("\n");
        QTest::newRow("LF alone") << lf << 4 << qsizetype(0);
        QStringList nul = kExampleValues;
        nul[0] = QString::fromUtf16(u"19\u000099", 5);
        QTest::newRow("NUL") << nul << 0 << qsizetype(2);
        QStringList lone = kExampleValues;
        lone[2] = QString::fromUtf16(u"12\xDC00", 3);
        QTest::newRow("a lone low surrogate") << lone << 2 << qsizetype(2);
        QStringList high = kExampleValues;
        // Split in two because the 7 would otherwise be read as part of the hex escape. The high
        // surrogate is followed by 7 instead of a low one, so position 0 is at fault.
        high[3] = QString::fromUtf16(u"\xD83D" "7", 2);
        QTest::newRow("a high surrogate without its pair") << high << 3 << qsizetype(0);
        QStringList first = kExampleValues;
        // Fields 5 and 6 both hold a quote; the search stops at the first, so 5 is reported.
        first[5] = QStringLiteral("\"");
        first[6] = QStringLiteral("\"");
        QTest::newRow("the first of two is named") << first << 5 << qsizetype(0);
    }
    void valuesTheFileCannotCarryWriteNothing()
    {
        QFETCH(QStringList, values);
        QFETCH(int, field);
        QFETCH(qsizetype, position);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Loto.dat"));
        QVERIFY(writeFile(path, kEmptyLine));
        ModMain m;
        m.App_Path = dir.path();
        const SaveResult result = SaveProfile(m, texts(values));
        QVERIFY(!result.ok);
        QCOMPARE(result.failure, SaveFailure::ValueNotWritable);
        QCOMPARE(result.path, path);
        QCOMPARE(result.unwritable.field, field);
        QCOMPARE(result.unwritable.position, position);
        // The result carries the offending value itself, so a message can show it without access
        // to the list that was passed in.
        QCOMPARE(result.value, values.at(field));
        QCOMPARE(list(m.Prof_Data), values);
        QCOMPARE(readAll(path), kEmptyLine);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Loto.dat")});
    }

    // A first line too long to read whole, or values holding bytes that are no
    // characters: start-up shows what it could read, and no save goes over the file
    // until the user has moved it away.
    void aFileNotReadWholeIsNotWrittenOver_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("shown");  // what start-up reads
        QTest::addColumn<SaveFailure>("failure");
        // Fields 2 to 8 of a good line. They lie behind the overlong first field and so past the
        // bound, which is why start-up is expected to show them as empty.
        const QByteArray rest(",\"0930\",\"12345678\",\"242\",\"19981231\",\"0216\",\"19990406\",\"23\"\r\n");
        const QStringList none(7, QString());
        // The opening quote takes one of the kMaxLineBytes that are read, so kMaxLineBytes - 1
        // digits remain. A field cut off by the bound keeps what was read, unlike an unclosed
        // field in a file read to its end.
        QTest::newRow("800,000 digits in quotes in field 1")
            << QByteArray("\"") + QByteArray(800000, '1') + "\"" + rest
            << QStringList{QString(ProfileFormat::kMaxLineBytes - 1, u'1')} + none << SaveFailure::FileNotReadWhole;
        // The example line up to field 8, with that field's opening quote put back. The space left
        // for field 8 is then kMaxLineBytes less this length.
        const QByteArray seven = kExampleLine.first(kExampleLine.indexOf("\"23\"")) + "\"";
        QStringList sevenShown = kExampleValues;
        sevenShown[7] = QString(ProfileFormat::kMaxLineBytes - seven.size(), u'7');
        // One digit more than fits, then the closing quote: fields 1 to 7 are shown in full and
        // field 8 loses its last digit. A loss as small as one digit has to block the save as
        // well.
        QTest::newRow("field 8's closing quote one byte past the bound")
            << seven + QByteArray(ProfileFormat::kMaxLineBytes - seven.size() + 1, '7') + "\"\r\n" << sevenShown
            << SaveFailure::FileNotReadWhole;
        // Without quotes every byte read is a digit, so exactly kMaxLineBytes of them are shown.
        QTest::newRow("no line end at all: 1 MiB of digits")
            << QByteArray(1 << 20, '5') << QStringList{QString(ProfileFormat::kMaxLineBytes, u'5')} + none
            << SaveFailure::FileNotReadWhole;
        QByteArray utf16("\xFF\xFE");
        for (int i = 0; i < 500000; ++i)
            utf16 += QByteArrayView("9\0", 2);
        // The bound counts bytes, not characters: less the 2 bytes of the byte-order mark and at 2
        // bytes a character, (kMaxLineBytes - 2) / 2 nines are shown.
        QTest::newRow("UTF-16 past the bound")
            << utf16 << QStringList{QString((ProfileFormat::kMaxLineBytes - 2) / 2, u'9')} + none
            << SaveFailure::FileNotReadWhole;
        // Bytes that are no characters: a save would write U+FFFD in their place.
        QStringList replaced = kExampleValues;
        // U+FFFD stands where the byte without a character was. The two kanji before it and the
        // digits after it are still read.
        replaced[2] = QStringLiteral(u"記念\uFFFD12345678");
        QByteArray broken = kExampleLine;
        broken.replace("\"12345678\"", "\"\x8B\x4C\x94\x4F\xFF" "12345678\"");
        QTest::newRow("a byte of no character beside Shift_JIS kanji") << broken << replaced << SaveFailure::FileNotReadExactly;
        // Eight characters of two bytes each follow the byte-order mark, then a single byte 9 is
        // added below. That half character becomes U+FFFD after the 0 in field 2.
        QByteArray odd = "\xFF\xFE";
        for (const char c : QByteArray("\"1999\",0"))
            odd += QByteArray(1, c) + '\0';
        QTest::newRow("UTF-16 with an odd last byte")
            << odd + "9" << QStringList{QStringLiteral("1999"), QStringLiteral(u"0\uFFFD")} + QStringList(6, QString())
            << SaveFailure::FileNotReadExactly;
    }
    void aFileNotReadWholeIsNotWrittenOver()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, shown);
        QFETCH(SaveFailure, failure);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Loto.dat"));
        QVERIFY(writeFile(path, bytes));
        ModMain m;
        m.App_Path = dir.path();
        LoadProfile(m);
        QVERIFY(list(m.Prof_Data) == shown);
        // The two failures differ here: FileNotReadWhole goes with a line cut at the bound, while
        // FileNotReadExactly goes with a line that was read to its end but holds bytes without a
        // character.
        QCOMPARE(parseProfileFile(path).line,
                 failure == SaveFailure::FileNotReadWhole ? ProfileFormat::LineRead::Cut : ProfileFormat::LineRead::Whole);

        // Saving back the very values that start-up showed is refused too, for they lack part of
        // what the file holds. The second round also shows that one refusal does not clear the way
        // for the next save.
        for (const QStringList& values : {shown, kExampleValues}) {
            const SaveResult result = SaveProfile(m, texts(values));
            QVERIFY(!result.ok);
            QCOMPARE(result.failure, failure);
            QCOMPARE(result.path, path);
            QVERIFY(list(m.Prof_Data) == values);
            QVERIFY(readAll(path) == bytes);
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Loto.dat")});
        }

        // Moved away, it is kept as it was, and the save goes ahead.
        QVERIFY(QFile::rename(path, dir.filePath(QStringLiteral("kept.dat"))));
        // The same ModMain saves now without loading again, so the refusal has to depend on the
        // file that stands there at the moment of the save, not on something remembered since
        // start-up.
        const SaveResult result = SaveProfile(m, texts(kExampleValues));
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(readAll(path), kExampleLine);
        QVERIFY(readAll(dir.filePath(QStringLiteral("kept.dat"))) == bytes);
    }

    // The bound concerns the first line alone: a whole first line followed by any
    // amount of other bytes is read whole, and saved over as ever.
    void aWholeFirstLineBeforeMuchElseIsSavedOver()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Loto.dat"));
        // The line end of the example comes first, then twice the bound in other bytes. A check on
        // the file's size instead of the first line's length would refuse this file.
        QVERIFY(writeFile(path, kExampleLine + QByteArray(2 * ProfileFormat::kMaxLineBytes, 'x')));
        QCOMPARE(parseProfileFile(path).line, ProfileFormat::LineRead::Whole);
        ModMain m;
        m.App_Path = dir.path();
        LoadProfile(m);
        QCOMPARE(list(m.Prof_Data), kExampleValues);
        QVERIFY(SaveProfile(m, ProfileTexts{}).ok);
        // The x's are gone: a save replaces the whole file and not just its first line.
        QCOMPARE(readAll(path), kEmptyLine);
    }

    // An installed copy never writes its shipped file: a shipped file too long to read
    // whole does not stop the first save to the per-user folder.
    void aShippedFileNotReadWholeStaysAsShipped()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString bin = makeInstallTree(root.path());
        QVERIFY(!bin.isEmpty());
        const QByteArray shipped = QByteArray("\"") + QByteArray(800000, '3') + "\"\r\n";
        QVERIFY(writeFile(QDir(bin).filePath(QStringLiteral("Loto.dat")), shipped));
        EnvironmentScope environment;
#ifdef Q_OS_WIN
        environment.set("APPDATA", QDir::toNativeSeparators(root.filePath(QStringLiteral("data"))));
#else
        // Set directly, this variable decides the per-user folder, so HOME need not be set here.
        environment.set("XDG_DATA_HOME", root.filePath(QStringLiteral("data")));
#endif
        ModMain m;
        m.App_Path = bin;
        LoadProfile(m);
        // The shipped file was read and cut at the bound: its opening quote uses one byte, and the
        // rest is digits.
        QCOMPARE(m.Prof_Data[0].size(), ProfileFormat::kMaxLineBytes - 1);
        const SaveResult result = SaveProfile(m, texts(kExampleValues));
        // The refusal concerns the file that would be written over. Here that is the per-user one,
        // which does not exist yet.
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(result.path, root.filePath(QStringLiteral("data/soruveka/Loto.dat")));
        QVERIFY(readAll(QDir(bin).filePath(QStringLiteral("Loto.dat"))) == shipped);
    }

    // Files another program wrote in another encoding: read as meant, saved in the one
    // written form (UTF-8), which reads back as the same values.
    void otherEncodingsAreSavedInTheWrittenForm_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("values");
        QStringList anniversary = kExampleValues;
        anniversary[2] = QStringLiteral(u"記念日12345678");
        QByteArray sjis = kExampleLine;
        // Only field 3 gets the Shift_JIS bytes; the rest of the line is ASCII and the same in
        // either encoding. The split keeps the digits out of the last hex escape.
        sjis.replace("\"12345678\"", "\"\x8B\x4C\x94\x4F\x93\xFA" "12345678\"");
        QTest::newRow("Shift_JIS (code page 932)") << sjis << anniversary;
        QByteArray notepad("\xFF\xFE");
        // The example line is plain ASCII, so each byte followed by a zero byte is its UTF-16LE
        // form.
        for (const char c : kExampleLine)
            notepad += QByteArrayView(QByteArray(1, c) + QByteArray(1, '\0'));
        QTest::newRow("UTF-16LE with its byte-order mark (Notepad's Unicode)") << notepad << kExampleValues;
        QByteArray bigEndian("\xFE\xFF");
        // The formatted line is decoded from UTF-8 and written again with the high byte first.
        // With the kanji in it, some high bytes are not zero, so a reader that merely dropped zero
        // bytes would fail.
        for (const QChar c : QString::fromUtf8(ProfileFormat::format(texts(anniversary)))) {
            bigEndian += char(c.unicode() >> 8);
            bigEndian += char(c.unicode() & 0xFF);
        }
        QTest::newRow("UTF-16BE with its byte-order mark") << bigEndian << anniversary;
    }
    void otherEncodingsAreSavedInTheWrittenForm()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, values);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Loto.dat"));
        QVERIFY(writeFile(path, bytes));
        ModMain m;
        m.App_Path = dir.path();
        LoadProfile(m);
        QCOMPARE(list(m.Prof_Data), values);
        // Saves exactly what was loaded, so the encoding is the one thing that may change in the
        // file.
        const SaveResult result = SaveProfile(m, m.Prof_Data);
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(readAll(path), ProfileFormat::format(texts(values)));
        // Shift_JIS bytes copied through unchanged would fail here.
        QVERIFY(readAll(path).isValidUtf8());
        ModMain next;
        next.App_Path = dir.path();
        LoadProfile(next);
        QCOMPARE(list(next.Prof_Data), values);
    }

    // A successful save removes what killed saves left beside the file: this user's
    // own plain files named like its temporary file, and nothing else.
    void leftoversOfKilledSavesAreRemoved_data()
    {
        QTest::addColumn<QString>("name");
        // The kind decides how the entry is made: the same name can be a plain file, a folder, a
        // link or a file with another owner.
        QTest::addColumn<QString>("kind");  // "file", "folder", "link", "other user's"
        QTest::addColumn<bool>("removed");
        // The pattern is the profile's own file name, then ".saving-", then exactly six letters or
        // digits. The rows below each break one part of it.
        QTest::newRow("a leftover") << QStringLiteral("Loto.dat.saving-a1B2c3") << QStringLiteral("file") << true;
        QTest::newRow("a leftover of digits") << QStringLiteral("Loto.dat.saving-000000") << QStringLiteral("file") << true;
        QTest::newRow("five characters") << QStringLiteral("Loto.dat.saving-a1B2c") << QStringLiteral("file") << false;
        QTest::newRow("seven characters") << QStringLiteral("Loto.dat.saving-a1B2c3d") << QStringLiteral("file") << false;
        QTest::newRow("not letters or digits") << QStringLiteral("Loto.dat.saving-a1-2_3") << QStringLiteral("file") << false;
        QTest::newRow("a user's backup") << QStringLiteral("Loto.dat.backup") << QStringLiteral("file") << false;
        QTest::newRow("six characters after the name alone") << QStringLiteral("Loto.dat.a1B2c3") << QStringLiteral("file") << false;
        QTest::newRow("another file's pattern") << QStringLiteral("Other.dat.saving-a1B2c3") << QStringLiteral("file") << false;
        // The name is compared with regard to case, even where the file system does not tell the
        // two apart.
        QTest::newRow("other letter case") << QStringLiteral("loto.dat.saving-a1B2c3") << QStringLiteral("file") << false;
        QTest::newRow("a folder of that name") << QStringLiteral("Loto.dat.saving-a1B2c3") << QStringLiteral("folder") << false;
#ifndef Q_OS_WIN
        // QFile::link makes a shortcut (a .lnk file) on Windows, not a link of that name.
        QTest::newRow("a link of that name") << QStringLiteral("Loto.dat.saving-a1B2c3") << QStringLiteral("link") << false;
#endif
        // The name fits the pattern, so the owner alone keeps this file from being removed.
        QTest::newRow("another user's file") << QStringLiteral("Loto.dat.saving-a1B2c3") << QStringLiteral("other user's") << false;
    }
    void leftoversOfKilledSavesAreRemoved()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        // Serves as the link's target and as a bystander. Its text is checked at the end, so a
        // clean-up that followed the link and harmed the target would be noticed.
        const QString keep = dir.filePath(QStringLiteral("keep.txt"));
        QVERIFY(writeFile(keep, "mine"));
        if (kind == u"folder") {
            QVERIFY(QDir(dir.path()).mkdir(name));
        } else if (kind == u"link") {
            QVERIFY(QFile::link(keep, path));
        } else {
            // The first 10 bytes of a line, as a save killed in the middle of writing might leave.
            QVERIFY(writeFile(path, kExampleLine.first(10)));
            if (kind == u"other user's") {
#ifdef Q_OS_WIN
                QSKIP("another user's file is made with chown here; Windows' owner check is not tried");
#else
                // Giving a file to another user takes root's rights, so this row is skipped for an
                // ordinary user.
                if (::geteuid() != 0)
                    QSKIP("making a file of another user needs root");
                QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
#endif
            }
        }

        // A failed save removes nothing.
        ProfileTexts unwritable;
        // A quote cannot be written in a field, so the save is refused before the good one below
        // is tried.
        unwritable[0] = QStringLiteral("\"");
        QVERIFY(!writeProfileFile(dir.filePath(QStringLiteral("Loto.dat")), unwritable).ok);
        // exists() follows a link and isSymLink() looks at the link itself; together they find the
        // entry even if it is a link with no target.
        QVERIFY(QFileInfo::exists(path) || QFileInfo(path).isSymLink());

        // The clean-up belongs to writeProfileFile, so it works without a ModMain or SaveProfile.
        QVERIFY(writeProfileFile(dir.filePath(QStringLiteral("Loto.dat")), texts(kExampleValues)).ok);
        QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), !removed);
        QCOMPARE(readAll(keep), QByteArray("mine"));
        QCOMPARE(readAll(dir.filePath(QStringLiteral("Loto.dat"))), kExampleLine);
        // isTemporaryName judges the name alone. For a folder, a link or another user's file it
        // says true although the entry is kept, hence the second condition; for plain files the
        // name and the removal agree.
        QCOMPARE(FileReplace::isTemporaryName(name, QStringLiteral("Loto.dat")), removed || kind != u"file");
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestProfileStore)
#include "tst_profilestore.moc"
