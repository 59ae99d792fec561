// A save killed at any moment: a helper saves two profiles over each other in a loop,
// and the test kills it with SIGKILL at a random moment, again and again. After every
// kill Loto.dat holds one of the two profiles, whole, and what a kill left behind is
// gone after the next save.
#include "HelperStart.h"
#include "ProfileExamples.h"

#include "profile/FileReplace.h"
#include "profile/ProfileFormat.h"
#include "profile/ProfileStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>


class tst_killed_save : public QObject {
    Q_OBJECT

    static constexpr int kKills = 500;
    // The kill comes this long (at most) after the helper's first save is complete.
    static constexpr qint64 kLatestKillNs = 4'000'000;

private slots:
    void killedAtRandomMoments();
};

namespace {

QString Helper() { return QString::fromUtf8(HELPER_SAVE_LOOP); }

// The moment of the kill is what is random here; the test waits for no result meanwhile.
void SpinFor(qint64 ns)
{
    QElapsedTimer t;
    t.start();
    while (t.nsecsElapsed() < ns) {
    }
}

}  // namespace

void tst_killed_save::killedAtRandomMoments()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Loto.dat"));
    QVERIFY(writeProfileFile(path, ProfileExamples::exampleTexts()).ok);
    const QByteArray oldBytes = ProfileFormat::format(ProfileExamples::exampleTexts());
    const QByteArray newBytes = ProfileFormat::format(ProfileExamples::longTexts());

    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("kill moments from seed %u", seed);
    QRandomGenerator moments(seed);
    int leftBehind = 0;
    QStringList previousLeftovers;
    int heldNew = 0;
    for (int i = 0; i < kKills; ++i) {
        QProcess saver;
        QVERIFY2(startHelperUntilFirstLine(saver, Helper(), QStringList{dir.path()}),
                 qPrintable(saver.errorString() + QString::fromLocal8Bit(saver.readAllStandardError())));
        QCOMPARE(saver.readLine().trimmed(), QByteArray("ready"));  // "\r\n" from a Windows console program

        SpinFor(static_cast<qint64>(moments.bounded(static_cast<quint32>(kLatestKillNs))));
        saver.kill();  // SIGKILL on Unix, TerminateProcess on Windows: no clean-up either way
        QVERIFY(saver.waitForFinished(30000));
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);  // killed, not failed

        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(QStringLiteral("kill %1: Loto.dat is gone").arg(i + 1)));
        const QByteArray bytes = file.readAll();
        QVERIFY2(bytes == oldBytes || bytes == newBytes,
                 qPrintable(QStringLiteral("kill %1: Loto.dat holds %2 bytes that are neither profile").arg(i + 1).arg(bytes.size())));
        const ProfileTexts values = readProfileFile(path);
        QVERIFY(values == (bytes == oldBytes ? ProfileExamples::exampleTexts() : ProfileExamples::longTexts()));
        heldNew += bytes == newBytes ? 1 : 0;

        // A kill between the creation of the temporary file and its rename leaves that
        // file behind; it counts the kills that came in the middle of a save. The next
        // run's first successful save removes it: leftovers never pile up, and only
        // ever the one of the last kill is there.
        QStringList leftovers = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        leftovers.removeOne(QStringLiteral("Loto.dat"));
        QVERIFY2(leftovers.size() <= 1, qPrintable(QStringLiteral("kill %1: %2").arg(i + 1).arg(leftovers.join(u' '))));
        for (const QString& name : leftovers) {
            QVERIFY2(FileReplace::isTemporaryName(name, QStringLiteral("Loto.dat")), qPrintable(name));
            QVERIFY2(!previousLeftovers.contains(name), qPrintable(QStringLiteral("kill %1: %2 was left by the kill before").arg(i + 1).arg(name)));
        }
        leftBehind += int(leftovers.size());
        previousLeftovers = leftovers;
    }
    // One more save removes the last one.
    QVERIFY(writeProfileFile(path, ProfileExamples::exampleTexts()).ok);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("Loto.dat")});
    qInfo("%d kills survived: Loto.dat held the old values %d times and the new ones %d times; "
          "%d kills came in the middle of a save (a temporary file was left)",
          kKills, kKills - heldNew, heldNew, leftBehind);
}

QTEST_GUILESS_MAIN(tst_killed_save)
#include "tst_killed_save.moc"
