// A history on a full disk: the runs finish and show their results, one message names
// the file and says the disk is full, the runs kept before stay whole, and the run after
// room is made again is kept. The disk is a tiny tmpfs mounted in a private mount
// namespace (unshare -m, or unshare -r -m where only user namespaces are allowed), where
// the real main window plays its runs in a helper; where the kernel refuses both, the
// test skips. Linux alone, as tst_full_disk.
#include "history/HistoryFault.h"
#include "history/HistoryFaultText.h"
#include "history/HistoryLocation.h"
#include "toolkit/Toolkit.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kHelperTimeoutMs = 60000;

QMap<QString, QString> parseReport(const QByteArray& out)
{
    QMap<QString, QString> report;
    for (const QByteArray& line : out.split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space > 0)
            report.insert(QString::fromUtf8(line.left(space)), QString::fromUtf8(line.mid(space + 1)));
    }
    return report;
}

}  // namespace

class tst_history_full_disk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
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

    void runsFinishAndTheFullDiskIsToldOnce()
    {
        if (m_unshare.isEmpty())
            QSKIP(qPrintable(QStringLiteral("the kernel refuses a private mount namespace (unshare -m, unshare -r -m): ")
                             + m_refusal));
        QTemporaryDir mountPoint;
        QVERIFY(mountPoint.isValid());
        QProcess run;
        const QString script = QStringLiteral(R"(mount -t tmpfs -o size=256k tmpfs "$1" || exit 77; exec "$2" "$1")");
        run.start(m_unshare.first(), m_unshare.mid(1)
                                         + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
                                                       mountPoint.path(), QString::fromUtf8(HELPER_HISTORY_FULL_DISK)});
        QVERIFY2(run.waitForFinished(kHelperTimeoutMs), "the helper does not finish");
        const QByteArray err = run.readAllStandardError();
        if (run.exitCode() == 77)
            QSKIP(qPrintable(QStringLiteral("the kernel refuses to mount a tmpfs in a private namespace: ")
                             + QString::fromLocal8Bit(err).trimmed()));
        const QMap<QString, QString> report = parseReport(run.readAllStandardOutput());
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, err.constData());
        QCOMPARE(report.value(QStringLiteral("first_kept")), QStringLiteral("1"));
        QVERIFY(report.value(QStringLiteral("filled")).toLongLong() > 0);

        // Every run finished and showed its sets and its lucky number.
        for (int n = 1; n <= 3; ++n) {
            const QString lucky = report.value(QStringLiteral("lucky_%1").arg(n));
            QVERIFY2(lucky.toInt() >= 1 && lucky.toInt() <= 31, qPrintable(lucky));
            const QStringList sets = report.value(QStringLiteral("sets_%1").arg(n)).split(u'/');
            QCOMPARE(sets.size(), 3);
            for (const QString& set : sets)
                QCOMPARE(set.split(u' ', Qt::SkipEmptyParts).size(), 5);
        }

        // One message for the two runs on the full disk: the file and the reason.
        QCOMPARE(report.value(QStringLiteral("boxes_full")), QStringLiteral("1"));
        HistoryFault expected;
        expected.kind = HistoryFault::Kind::DiskFull;
        expected.filePath = QDir(mountPoint.path()).filePath(QString::fromUtf16(kHistoryFileName));
        const QString shown = QString::fromUtf8(QByteArray::fromHex(report.value(QStringLiteral("box_text")).toLatin1()));
        QCOMPARE(shown, historyFaultMessage(expected));
        QVERIFY(shown.contains(QDir::toNativeSeparators(expected.filePath)));
        QCOMPARE(report.value(QStringLiteral("box_icon")).toInt(), static_cast<int>(Toolkit::BoxIcon::Warning));

        // Once there is room the next run is kept without a word; the first run stayed.
        QCOMPARE(report.value(QStringLiteral("boxes_after")), QStringLiteral("0"));
        QCOMPARE(report.value(QStringLiteral("runs")), QStringLiteral("2"));
        QCOMPARE(report.value(QStringLiteral("integrity")), QStringLiteral("ok"));
    }

private:
    QStringList m_unshare;  // the unshare command that works here, empty when none does
    QString m_refusal;
};

QTEST_GUILESS_MAIN(tst_history_full_disk)
#include "tst_history_full_disk.moc"
