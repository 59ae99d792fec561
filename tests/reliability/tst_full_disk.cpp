// A save on a full disk: the old Loto.dat stays whole, the failure is reported with the
// path and the system's reason, no temporary file is left behind, and the next save
// works once there is room again. The disk is a tiny tmpfs mounted in a private mount
// namespace (unshare -m, or unshare -r -m where only user namespaces are allowed), so
// nothing outside the test sees it. Where the kernel refuses both, the test skips.
// Linux alone: under Wine the real program saves to such a tmpfs shown as a drive of
// the prefix (tests/e2e/test_wine.py).
#include "ProfileExamples.h"

#include "profile/ProfileFormat.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

class tst_full_disk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void saveOnFullDisk_data();
    void saveOnFullDisk();

private:
    QStringList m_unshare;  // the unshare command that works here, empty when none does
    QString m_refusal;
};

namespace {

QString Helper() { return QString::fromUtf8(HELPER_FULL_DISK); }

QMap<QString, QString> ParseReport(const QByteArray& out)
{
    QMap<QString, QString> report;
    for (const QByteArray& line : out.split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space > 0)
            report.insert(QString::fromUtf8(line.left(space)), QString::fromUtf8(line.mid(space + 1)));
        else if (!line.isEmpty())
            report.insert(QString::fromUtf8(line), QString());
    }
    return report;
}

}  // namespace

void tst_full_disk::initTestCase()
{
    QVERIFY2(QFileInfo(Helper()).isExecutable(), qPrintable(Helper()));
    const QList<QStringList> candidates{{QStringLiteral("unshare"), QStringLiteral("-m")},
                                        {QStringLiteral("unshare"), QStringLiteral("-r"), QStringLiteral("-m")}};
    for (const QStringList& c : candidates) {
        QProcess probe;
        probe.start(c.first(), c.mid(1) + QStringList{QStringLiteral("true")});
        if (!probe.waitForFinished(10000)) {
            m_refusal = probe.errorString();
            continue;
        }
        if (probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) {
            m_unshare = c;
            return;
        }
        m_refusal = QString::fromLocal8Bit(probe.readAllStandardError()).trimmed();
    }
}

void tst_full_disk::saveOnFullDisk_data()
{
    QTest::addColumn<QString>("mountOptions");
    QTest::addColumn<QString>("mode");
    QTest::newRow("no free block") << QStringLiteral("size=64k") << QStringLiteral("no-space");
    QTest::newRow("room for part of the new file") << QStringLiteral("size=64k") << QStringLiteral("partial");
    QTest::newRow("no free inode for the temporary file") << QStringLiteral("size=64k,nr_inodes=16") << QStringLiteral("no-inode");
}

void tst_full_disk::saveOnFullDisk()
{
    QFETCH(QString, mountOptions);
    QFETCH(QString, mode);
    if (m_unshare.isEmpty())
        QSKIP(qPrintable(QStringLiteral("the kernel refuses a private mount namespace (unshare -m, unshare -r -m): ") + m_refusal));

    QTemporaryDir mountPoint;
    QVERIFY(mountPoint.isValid());
    QProcess run;
    const QString script = QStringLiteral(R"(mount -t tmpfs -o "$1" tmpfs "$2" || exit 77; exec "$3" "$2" "$4")");
    run.start(m_unshare.first(), m_unshare.mid(1) + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
                                                               mountOptions, mountPoint.path(), Helper(), mode});
    QVERIFY2(run.waitForFinished(60000), "the helper does not finish");
    const QByteArray err = run.readAllStandardError();
    if (run.exitCode() == 77)
        QSKIP(qPrintable(QStringLiteral("the kernel refuses to mount a tmpfs in a private namespace: ") + QString::fromLocal8Bit(err).trimmed()));
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, err.constData());

    const QMap<QString, QString> report = ParseReport(run.readAllStandardOutput());
    qInfo("%s: save failed with \"%s\"", qPrintable(mode), qPrintable(report.value(QStringLiteral("save_reason"))));
    QCOMPARE(report.value(QStringLiteral("old_save")), QStringLiteral("1"));

    // The failure is reported, with the file and the reason.
    QCOMPARE(report.value(QStringLiteral("save_ok")), QStringLiteral("0"));
    QCOMPARE(report.value(QStringLiteral("save_path")), QDir(mountPoint.path()).filePath(QStringLiteral("Loto.dat")));
    QCOMPARE(report.value(QStringLiteral("save_reason")), qt_error_string(ENOSPC));
    QCOMPARE(report.value(QStringLiteral("save_errno")), QString::number(ENOSPC));
    // The working values change all the same.
    QCOMPARE(report.value(QStringLiteral("prof_data_is_new")), QStringLiteral("1"));
    // The old file is whole, and nothing else is left in the folder.
    QCOMPARE(report.value(QStringLiteral("content")), QString::fromLatin1(ProfileFormat::format(ProfileExamples::exampleTexts()).toHex()));
    QCOMPARE(report.value(QStringLiteral("entries")), QStringLiteral("Loto.dat"));
    // A failed save leaves nothing that stops the next one.
    QCOMPARE(report.value(QStringLiteral("after_free_ok")), QStringLiteral("1"));
    QCOMPARE(report.value(QStringLiteral("after_free_is_new")), QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(tst_full_disk)
#include "tst_full_disk.moc"
