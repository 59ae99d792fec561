// A save of the history killed at any moment: a helper keeps runs in a loop, and the
// test kills it at a random moment, again and again. After every kill each run whose
// save had returned is in the file, and the file passes its integrity check.
#include "HelperStart.h"
#include "history/HistoryLocation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kKills = 500;
// The kill comes this long (at most) after the helper's first save returned.
constexpr qint64 kLatestKillNs = 4'000'000;
constexpr int kHelperTimeoutMs = 30000;

void spinFor(qint64 ns)
{
    QElapsedTimer t;
    t.start();
    while (t.nsecsElapsed() < ns) {
    }
}

}  // namespace

class tst_killed_history_save : public QObject {
    Q_OBJECT
private slots:
    void killedAtRandomMoments()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = QDir(dir.path()).filePath(QString::fromUtf16(kHistoryFileName));
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("kill moments from seed %u", seed);
        QRandomGenerator moments(seed);
        QSet<qint64> returned;
        for (int i = 0; i < kKills; ++i) {
            QProcess keeper;
            QVERIFY2(startHelperUntilFirstLine(keeper, QString::fromUtf8(HELPER_HISTORY_LOOP), QStringList{path},
                                               kHelperTimeoutMs),
                     qPrintable(keeper.errorString() + QString::fromLocal8Bit(keeper.readAllStandardError())));
            spinFor(static_cast<qint64>(moments.bounded(static_cast<quint32>(kLatestKillNs))));
            keeper.kill();
            QVERIFY(keeper.waitForFinished(kHelperTimeoutMs));
            QCOMPARE(keeper.exitStatus(), QProcess::CrashExit);
            for (const QByteArray& line : keeper.readAllStandardOutput().split('\n')) {
                const QByteArray trimmed = line.trimmed();
                if (trimmed.startsWith("kept "))
                    returned.insert(trimmed.mid(5).toLongLong());
            }

            const QString name = QStringLiteral("check-%1").arg(i);
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QSqlQuery check(db);
                QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
                QVERIFY2(check.value(0).toString() == QStringLiteral("ok"),
                         qPrintable(QStringLiteral("kill %1: %2").arg(i + 1).arg(check.value(0).toString())));
                QSqlQuery ids(db);
                QVERIFY(ids.exec(QStringLiteral("SELECT id FROM runs")));
                QSet<qint64> present;
                while (ids.next())
                    present.insert(ids.value(0).toLongLong());
                const QSet<qint64> lost = returned - present;
                QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("kill %1: %2 runs kept and lost").arg(i + 1).arg(lost.size())));
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        qInfo("%d kills survived; %lld runs kept", kKills, static_cast<long long>(returned.size()));
    }
};

QTEST_GUILESS_MAIN(tst_killed_history_save)
#include "tst_killed_history_save.moc"
