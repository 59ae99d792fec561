// A history file or folder that this user may not write: keeping a run fails with the
// fault that says why, the file and the folder stay exactly as they were, and a damaged
// file that cannot be moved aside stays where it is. CI runs as root, who may write any
// file, so the runs are kept by the ordinary user nobody (setpriv), through the real
// store in a helper.
#include "history/HistoryFault.h"
#include "history/HistoryLocation.h"
#include "history/HistoryStore.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_WIN
// Windows has no other user to drop to with setpriv; its read-only attribute is tried by
// tst_historystore (writeProtectedFileIsKeptAsItIs), which holds for every user alike.
class tst_history_write_protected : public QObject {
    Q_OBJECT
private slots:
    // A skip in initTestCase counts for the whole class, so on Windows the program ends as
    // skipped, not failed.
    void initTestCase() { QSKIP("a Unix user's write protection, as another user; tst_historystore tries Windows' attribute"); }
};

QTEST_GUILESS_MAIN(tst_history_write_protected)
#include "tst_history_write_protected.moc"
#else
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Given to each wait in keep() separately: for the start, for the end, and once more after a kill.
constexpr int kHelperTimeoutMs = 30000;

// Keeper is the account the helper runs as. Root means the file or folder is left as the root test
// process made it, with no chown.
enum class Owner { Keeper, Root };
// What stands at the history's path before the helper is started.
enum class Content { History, Garbage, Nothing };

// What one helper run left behind. The exit code stays -1 when the helper did not start, did not
// end in time or crashed, so the caller's test for 0 covers those cases too.
struct Outcome {
    int exitCode = -1;
    QMap<QString, QString> report;
    QString errors;
};

QString historyName()
{
    return QString::fromUtf16(kHistoryFileName);
}

}  // namespace

Q_DECLARE_METATYPE(Owner)
Q_DECLARE_METATYPE(Content)
Q_DECLARE_METATYPE(HistoryFault::Kind)

class tst_history_write_protected : public QObject {
    Q_OBJECT

private slots:
    // Settles who keeps the runs. An ordinary user is the keeper himself and starts the helper
    // where it was built; root looks up nobody, finds setpriv and lays out a copy of the helper
    // that nobody can reach.
    void initTestCase()
    {
        // Returning here leaves m_root false and m_helper empty, which is how keep() knows to
        // start the built helper directly.
        if (::geteuid() != 0) {
            m_userId = ::geteuid();
            m_groupId = ::getegid();
            return;
        }
        m_root = true;
        // getpwnam hands back storage that a later call may overwrite, so the two ids are copied
        // out at once.
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr)
            QSKIP("there is no user nobody to keep runs as");
        m_userId = nobody->pw_uid;
        m_groupId = nobody->pw_gid;
        m_setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (m_setpriv.isEmpty())
            QSKIP("setpriv (util-linux) is missing");
        // The helper, and the leak suppressions a sanitizer build reads, where the other
        // user may reach them.
        m_tools = std::make_unique<QTemporaryDir>();
        QVERIFY(m_tools->isValid());
        // QTemporaryDir makes its folder for its owner alone (0700). 0711 lets another user pass
        // through to a known name without listing the folder.
        QCOMPARE(::chmod(QFile::encodeName(m_tools->path()).constData(), 0711), 0);
        m_helper = m_tools->filePath(QStringLiteral("helper_history"));
        QVERIFY(QFile::copy(QString::fromUtf8(HELPER_HISTORY), m_helper));
        // The other user needs both the read and the execute bit, whatever mode the built helper
        // had.
        QCOMPARE(::chmod(QFile::encodeName(m_helper).constData(), 0755), 0);
        const QString leakOptions = m_environment.value(QStringLiteral("LSAN_OPTIONS"));
        // Sanitizer options are parted by colons, so the capture stops at the next one:
        // "suppressions=/a/b.supp:verbosity=0" gives "/a/b.supp".
        static const QRegularExpression suppressions(QStringLiteral("suppressions=([^:]+)"));
        const QRegularExpressionMatch found = suppressions.match(leakOptions);
        if (found.hasMatch()) {
            const QString copy = m_tools->filePath(QStringLiteral("lsan.supp"));
            QVERIFY(QFile::copy(found.captured(1), copy));
            QCOMPARE(::chmod(QFile::encodeName(copy).constData(), 0644), 0);
            // Only the path is exchanged; the other options in the string go on to the helper as
            // they were.
            m_environment.insert(QStringLiteral("LSAN_OPTIONS"), QString(leakOptions).replace(found.captured(1), copy));
        }
    }

    // Each row gives the starting state and the fault expected from it. The modes are octal.
    // Without root only the first row runs, since each of the others has something owned by root.
    void writeProtectionHolds_data()
    {
        QTest::addColumn<Content>("content");
        QTest::addColumn<Owner>("fileOwner");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<Owner>("folderOwner");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<HistoryFault::Kind>("fault");
        using K = HistoryFault::Kind;
        QTest::newRow("the user's own file, made read-only")
            << Content::History << Owner::Keeper << 0444 << Owner::Keeper << 0755 << K::FileNotWritable;
        // 0644 gives the keeper nothing but the read bit for others, although the folder is his.
        QTest::newRow("another user's file that only its owner may write")
            << Content::History << Owner::Root << 0644 << Owner::Keeper << 0755 << K::FileNotWritable;
        // The file's own bits would allow the write, but SQLite has to create its rollback journal
        // beside the file, and the folder forbids that.
        QTest::newRow("a writable file in a folder the user may not write")
            << Content::History << Owner::Root << 0666 << Owner::Root << 0755 << K::FolderNotWritable;
        // No file is made for this row, so its file owner and file mode are not used.
        QTest::newRow("no file yet, in a folder the user may not write")
            << Content::Nothing << Owner::Root << 0666 << Owner::Root << 0755 << K::FolderNotWritable;
        // Moving a file aside is a rename, which needs write permission on the folder; the file's
        // 0666 does not help.
        QTest::newRow("a damaged file that cannot be moved aside")
            << Content::Garbage << Owner::Root << 0666 << Owner::Root << 0755 << K::DamagedNotMoved;
        // The counterpart to the refusals: the file still belongs to root, and the bits for others
        // are enough once the folder is the keeper's.
        QTest::newRow("a writable file in a writable folder: kept")
            << Content::History << Owner::Root << 0666 << Owner::Keeper << 0755 << K::None;
    }
    // Fills the file first, notes its bytes, then sets owners and modes, since the test process
    // itself must still be able to write while it prepares. After that the helper tries to keep
    // one run and the result is compared with the row.
    void writeProtectionHolds()
    {
        QFETCH(Content, content);
        QFETCH(Owner, fileOwner);
        QFETCH(int, fileMode);
        QFETCH(Owner, folderOwner);
        QFETCH(int, folderMode);
        QFETCH(HistoryFault::Kind, fault);
        if (!m_root && (fileOwner == Owner::Root || folderOwner == Owner::Root))
            QSKIP("needs root to make another user's file or folder");

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The folder under test lies inside this one, so the keeper must be able to pass through
        // here too.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
        const QString folder = dir.filePath(QStringLiteral("app"));
        QVERIFY(QDir(dir.path()).mkdir(folder));
        const QString path = QDir(folder).filePath(historyName());
        // The store lives in this block alone, so it is closed before the bytes are read and the
        // owner changes. It leaves exactly one run, the base for the counts checked below.
        if (content == Content::History) {
            HistoryStore store(HistoryLocation{path, HistoryLocation::Folder::Existing});
            KeptRun run;
            run.when = QDateTime(QDate(2024, 4, 1), QTime(8, 0));
            run.sets = {LotoSet{1, 2, 3, 4, 5}, LotoSet{6, 7, 8, 9, 10}, LotoSet{11, 12, 13, 14, 15}};
            run.luckyNumber = 3;
            QVERIFY(store.keepRun(run).ok());
        } else if (content == Content::Garbage) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(QByteArray(5000, 'x')) == 5000);
        }
        const bool hasFile = content != Content::Nothing;
        const QByteArray before = hasFile ? readAll(path) : QByteArray();
        // Only root can give files away. Without root the keeper is the test process, which owns
        // them already.
        if (m_root) {
            if (folderOwner == Owner::Keeper)
                QCOMPARE(::chown(QFile::encodeName(folder).constData(), m_userId, m_groupId), 0);
            if (hasFile && fileOwner == Owner::Keeper)
                QCOMPARE(::chown(QFile::encodeName(path).constData(), m_userId, m_groupId), 0);
        }
        // An explicit chmod gives the exact bits, which the umask would otherwise have cut down
        // when the file was made.
        if (hasFile)
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(fileMode)), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);

        const Outcome outcome = keep(path);
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.errors));
        // The helper prints the fault's kind as a number, so it is compared with the enumerator's
        // value.
        QCOMPARE(outcome.report.value(QStringLiteral("kind")), QString::number(int(fault)));
        // Makes sure the folder can be listed and emptied whatever mode a row gave it; for rows
        // with 0755 it changes nothing.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        // With hidden files listed as well, a leftover journal or a copy moved aside would show up
        // as an extra entry.
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(entries, hasFile ? QStringList{historyName()} : QStringList{});
        // Here the file was meant to change, so its bytes are not compared: one run from the test
        // and one from the helper make 2.
        if (fault == HistoryFault::Kind::None) {
            QCOMPARE(outcome.report.value(QStringLiteral("runs")), QStringLiteral("2"));
            return;
        }
        QCOMPARE(outcome.report.value(QStringLiteral("report")), QStringLiteral("1"));
        if (hasFile) {
            // Identical bytes show that the refused write did not even begin to alter the file.
            QCOMPARE(readAll(path), before);
            if (content == Content::History)
                QCOMPARE(outcome.report.value(QStringLiteral("runs")), QStringLiteral("1"));
        }
        QVERIFY2(outcome.errors.contains(QDir::toNativeSeparators(path)), qPrintable(outcome.errors));
    }

private:
    // Runs the helper once on the path as the keeper and gathers exit code, error text and report.
    // Root's command becomes setpriv --reuid=U --regid=G --clear-groups -- helper path.
    Outcome keep(const QString& path)
    {
        QStringList args{path};
        QString program = m_helper.isEmpty() ? QString::fromUtf8(HELPER_HISTORY) : m_helper;
        if (m_root) {
            // Clearing the groups matters because root's supplementary groups would otherwise stay
            // with the process and could grant access the keeper lacks. The "--" ends setpriv's
            // own options.
            args = QStringList{QStringLiteral("--reuid=%1").arg(m_userId), QStringLiteral("--regid=%1").arg(m_groupId),
                               QStringLiteral("--clear-groups"), QStringLiteral("--"), program}
                   + args;
            program = m_setpriv;
        }
        QProcess helper;
        helper.setProcessEnvironment(m_environment);
        helper.start(program, args);
        Outcome outcome;
        // A helper that hangs is killed and then waited for, so no process is left working in a
        // folder about to be removed.
        if (!helper.waitForStarted(kHelperTimeoutMs) || !helper.waitForFinished(kHelperTimeoutMs)) {
            helper.kill();
            helper.waitForFinished(kHelperTimeoutMs);
            outcome.errors = QStringLiteral("the helper did not end: ") + helper.errorString();
            return outcome;
        }
        // After a crash the exit code has no meaning, so it is replaced by -1.
        outcome.exitCode = helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
        outcome.errors = QString::fromUtf8(helper.readAllStandardError());
        for (const QByteArray& line : helper.readAllStandardOutput().split('\n')) {
            // A report line is a key, a space and the value: "runs 2" has its space at 4 and gives
            // "runs" and "2". Empty lines and lines that begin with a space are passed over.
            const qsizetype space = line.indexOf(' ');
            if (space > 0)
                outcome.report.insert(QString::fromUtf8(line.first(space)),
                                      QString::fromUtf8(line.sliced(space + 1)).trimmed());
        }
        return outcome;
    }

    bool m_root = false;
    // Set for root alone. It must live as long as the helper is started from it, because its
    // destructor deletes the folder.
    std::unique_ptr<QTemporaryDir> m_tools;
    QString m_helper;
    // The environment each helper gets; initTestCase may have changed its LSAN_OPTIONS.
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    uid_t m_userId = 0;
    gid_t m_groupId = 0;
    QString m_setpriv;
};

QTEST_GUILESS_MAIN(tst_history_write_protected)
#include "tst_history_write_protected.moc"
#endif
