#include "base/NanosecondWake.h"

#include <QSignalSpy>
#include <QTest>

// The wake-up is armed only for moments already past or a nanosecond away, so no
// test waits for time to pass; QTRY_ bounds the wait for the event loop alone.
class tst_NanosecondWake : public QObject {
    Q_OBJECT
private slots:
    void availableOnLinux();
    void firesOnceWhenDue();
    void stopDropsAnExpiryNotYetSeen();
    void rearmingReplacesTheEarlierMoment();
};

void tst_NanosecondWake::availableOnLinux()
{
    NanosecondWake wake;
#if defined(Q_OS_LINUX)
    QVERIFY(wake.isAvailable());
#elif defined(Q_OS_WIN)
    // Windows 10 1803 and later have the high-resolution waitable timer; older
    // systems (and Wine before 9) refuse it, and the run keeps its precise timer alone.
    qInfo("high-resolution waitable timer: %s", wake.isAvailable() ? "available" : "not available");
    if (!wake.isAvailable())
        wake.start(1);  // harmless where there is none
#else
    QVERIFY(!wake.isAvailable());
    wake.start(1);  // harmless where there is none
#endif
}

void tst_NanosecondWake::firesOnceWhenDue()
{
    NanosecondWake wake;
    if (!wake.isAvailable())
        QSKIP("no nanosecond wake-up on this system");
    QSignalSpy fired(&wake, &NanosecondWake::timeout);
    wake.start(0);
    QTRY_COMPARE(fired.size(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(fired.size(), 1);
}

void tst_NanosecondWake::stopDropsAnExpiryNotYetSeen()
{
    NanosecondWake wake;
    if (!wake.isAvailable())
        QSKIP("no nanosecond wake-up on this system");
    QSignalSpy fired(&wake, &NanosecondWake::timeout);
    wake.start(1);
    wake.stop();  // the nanosecond has passed; the expiry must not reach the owner
    QCoreApplication::processEvents();
    QCOMPARE(fired.size(), 0);

    // Stopped, it can be armed again.
    wake.start(1);
    QTRY_COMPARE(fired.size(), 1);
}

void tst_NanosecondWake::rearmingReplacesTheEarlierMoment()
{
    NanosecondWake wake;
    if (!wake.isAvailable())
        QSKIP("no nanosecond wake-up on this system");
    QSignalSpy fired(&wake, &NanosecondWake::timeout);
    wake.start(1);
    wake.start(1);  // the first expiry is dropped, the second one counts
    QTRY_COMPARE(fired.size(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(fired.size(), 1);
}

QTEST_GUILESS_MAIN(tst_NanosecondWake)
#include "tst_nanosecondwake.moc"
