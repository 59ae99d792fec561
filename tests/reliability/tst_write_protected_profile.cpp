// A user's own write protection holds: a save over a Loto.dat that this user may not
// write fails as writing into it would, even in a folder the user may write (where a
// rename could replace it), and the file stays as it was, its mode bits too. A file
// the user may write is replaced and keeps its mode bits. CI runs as root, who may
// write any file, so the saves run as the ordinary user nobody (setpriv), through the
// real store in a helper.
#include "profile/SaveFailure.h"

#include "ProfileExamples.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_WIN
// Windows has no other user to drop to with setpriv, and no owner's write bit; its
// write protection, the read-only attribute, is tried by tst_profilestore
// (readOnlyAttributeRefusesTheSave), which holds for every user alike.
class tst_write_protected_profile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QSKIP("a Unix user's write protection (mode bits, as another user); tst_profilestore checks Windows' read-only attribute");
    }
};

QTEST_GUILESS_MAIN(tst_write_protected_profile)
#include "tst_write_protected_profile.moc"
#else
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whose the file (and the folder) is, and who saves.
enum class Owner { Saver, Root };
enum class Saver { OrdinaryUser, Root };

// Each helper run ends well within this, or the test fails.
constexpr int kHelperTimeoutMs = 30000;

int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

struct Outcome {
    int exitCode = -1;
    QMap<QString, QString> report;
    QString errors;
};

}  // namespace

Q_DECLARE_METATYPE(Owner)
Q_DECLARE_METATYPE(Saver)

class tst_write_protected_profile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void userWriteProtectionHolds_data();
    void userWriteProtectionHolds();

private:
    Outcome save(Saver saver, const QString& folder);
    bool m_root = false;
    // The helper, and the leak suppressions a sanitizer build reads, copied where the
    // other user may reach them: the build and source folders may be closed to it.
    std::unique_ptr<QTemporaryDir> m_tools;
    QString m_helper;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    uid_t m_userId = 0;
    gid_t m_groupId = 0;
    QString m_setpriv;
};

void tst_write_protected_profile::initTestCase()
{
    m_root = ::geteuid() == 0;
    if (!m_root) {
        // Already an ordinary user: the saves run as this one.
        m_userId = ::geteuid();
        m_groupId = ::getegid();
        return;
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr)
        QSKIP("there is no user nobody to save as");
    m_userId = nobody->pw_uid;
    m_groupId = nobody->pw_gid;
    m_setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (m_setpriv.isEmpty())
        QSKIP("setpriv (util-linux) is missing");

    m_tools = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tools->isValid());
    QCOMPARE(::chmod(QFile::encodeName(m_tools->path()).constData(), 0711), 0);
    m_helper = m_tools->filePath(QStringLiteral("helper_save_profile"));
    QVERIFY(QFile::copy(QString::fromUtf8(HELPER_SAVE_PROFILE), m_helper));
    QCOMPARE(::chmod(QFile::encodeName(m_helper).constData(), 0755), 0);
    const QString leakOptions = m_environment.value(QStringLiteral("LSAN_OPTIONS"));
    static const QRegularExpression suppressions(QStringLiteral("suppressions=([^:]+)"));
    const QRegularExpressionMatch found = suppressions.match(leakOptions);
    if (found.hasMatch()) {
        const QString copy = m_tools->filePath(QStringLiteral("lsan.supp"));
        QVERIFY(QFile::copy(found.captured(1), copy));
        QCOMPARE(::chmod(QFile::encodeName(copy).constData(), 0644), 0);
        m_environment.insert(QStringLiteral("LSAN_OPTIONS"), QString(leakOptions).replace(found.captured(1), copy));
    }
}

Outcome tst_write_protected_profile::save(Saver saver, const QString& folder)
{
    QStringList args{folder};
    for (const QString& value : ProfileExamples::kValues)
        args.append(value);
    QString program = m_helper.isEmpty() ? QString::fromUtf8(HELPER_SAVE_PROFILE) : m_helper;
    if (saver == Saver::OrdinaryUser && m_root) {
        args = QStringList{QStringLiteral("--reuid=%1").arg(m_userId), QStringLiteral("--regid=%1").arg(m_groupId),
                           QStringLiteral("--clear-groups"), QStringLiteral("--"), program}
               + args;
        program = m_setpriv;
    }
    QProcess helper;
    helper.setProcessEnvironment(m_environment);
    helper.start(program, args);
    Outcome outcome;
    if (!helper.waitForStarted(kHelperTimeoutMs) || !helper.waitForFinished(kHelperTimeoutMs)) {
        helper.kill();
        helper.waitForFinished(kHelperTimeoutMs);
        outcome.errors = QStringLiteral("the helper did not end: ") + helper.errorString();
        return outcome;
    }
    outcome.exitCode = helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
    outcome.errors = QString::fromUtf8(helper.readAllStandardError());
    for (const QByteArray& line : helper.readAllStandardOutput().split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space > 0)
            outcome.report.insert(QString::fromUtf8(line.first(space)), QString::fromUtf8(line.sliced(space + 1)));
    }
    return outcome;
}

void tst_write_protected_profile::userWriteProtectionHolds_data()
{
    QTest::addColumn<Saver>("saver");
    QTest::addColumn<Owner>("fileOwner");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("saved");
    QTest::newRow("the user's own file, made read-only: -r--r--r--") << Saver::OrdinaryUser << Owner::Saver << 0444 << false;
    QTest::newRow("the user's own file, no bits at all") << Saver::OrdinaryUser << Owner::Saver << 0000 << false;
    QTest::newRow("the user's own file, group and others may write: -r--rw-rw-") << Saver::OrdinaryUser << Owner::Saver << 0466 << false;
    QTest::newRow("another user's file that only its owner may write") << Saver::OrdinaryUser << Owner::Root << 0644 << false;
    QTest::newRow("the user's own writable file: replaced, mode kept") << Saver::OrdinaryUser << Owner::Saver << 0640 << true;
    QTest::newRow("another user's file that all may write") << Saver::OrdinaryUser << Owner::Root << 0666 << true;
    QTest::newRow("root, who may write any file: replaced, mode kept") << Saver::Root << Owner::Saver << 0444 << true;
}

void tst_write_protected_profile::userWriteProtectionHolds()
{
    QFETCH(Saver, saver);
    QFETCH(Owner, fileOwner);
    QFETCH(int, mode);
    QFETCH(bool, saved);
    if (!m_root && (saver == Saver::Root || fileOwner == Owner::Root))
        QSKIP("needs root to make another user's file, or to save as root");

    // A folder that the saving user owns and may write; the test folder above it may
    // only be passed through.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    const QString folder = dir.filePath(QStringLiteral("app"));
    QVERIFY(QDir(dir.path()).mkdir(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("Loto.dat"));
    const QByteArray old = ProfileExamples::kEmptyLine;
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    if (m_root) {
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), m_userId, m_groupId), 0);
        if (fileOwner == Owner::Saver)
            QCOMPARE(::chown(QFile::encodeName(path).constData(), m_userId, m_groupId), 0);
    }
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);

    const Outcome outcome = save(saver, folder);
    QVERIFY2(outcome.exitCode == (saved ? 0 : 1), qPrintable(outcome.errors + outcome.report.value(QStringLiteral("text"))));
    QCOMPARE(modeOf(path), mode);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);  // readable for the check, whoever runs it
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Loto.dat")});
    if (saved) {
        QCOMPARE(readAll(path), ProfileExamples::kLine);
        return;
    }
    QCOMPARE(readAll(path), old);
    QCOMPARE(outcome.report.value(QStringLiteral("failure")), QString::number(int(SaveFailure::FileNotWritable)));
    QCOMPARE(outcome.report.value(QStringLiteral("errno")), QString::number(EACCES));
    const QString text = outcome.report.value(QStringLiteral("text"));
    QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral(u"保存先のファイルは書き込みが禁止されています")), qPrintable(text));
}

QTEST_GUILESS_MAIN(tst_write_protected_profile)
#include "tst_write_protected_profile.moc"
#endif
