/*
 * Checks that LocalTimeOfDay turns UTC milliseconds into milliseconds since local midnight, and
 * that a run of readings within one minute asks for the zone offset once. The first tests hand in
 * an offset lookup of their own, fixed or from SteppingZone, so their results do not depend on the
 * machine's zone. The system zone test uses the default lookup under a changed TZ variable, with
 * QDateTime as the reference. The last test holds SystemClock between two readings of QTime.
 */
#include "base/LocalTimeOfDay.h"
#include "base/SystemClock.h"

#include <QDateTime>
#include <QList>
#include <QScopeGuard>
#include <QTest>
#include <QTime>
#include <QTimeZone>

namespace {

constexpr qint64 kMinute = LocalTimeOfDay::kMsPerMinute;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = LocalTimeOfDay::kMsPerDay;
// 2026-12-20T00:00Z.
constexpr qint64 kMidnightUtc = 20'807 * kDay;

// A zone whose offset steps from `before` to `after` seconds at `switchMs`, and
// which counts how often it is asked.
struct SteppingZone {
    qint64 switchMs = 0;
    int before = 0;
    int after = 0;
    // The instants passed to the lookup, in order of asking; tests compare both their number and
    // their values.
    QList<qint64> asked;

    // The lambda keeps a pointer to this object, so the zone must outlive the LocalTimeOfDay that
    // uses it and must not be moved meanwhile. At switchMs itself the new offset already holds.
    LocalTimeOfDay::OffsetLookup lookup()
    {
        return [this](qint64 utcMs) {
            asked.append(utcMs);
            return utcMs < switchMs ? before : after;
        };
    }
};

}  // namespace

class TestLocalTimeOfDay : public QObject {
    Q_OBJECT

private slots:
    void readsTheLocalTime_data();
    void readsTheLocalTime();
    void asksTheZoneOncePerMinute();
    void followsAnOffsetChangeAtItsMinute_data();
    void followsAnOffsetChangeAtItsMinute();
    void agreesWithTheSystemZone_data();
    void agreesWithTheSystemZone();
    void systemClockReadsTheSystemsTimeOfDay();
};

void TestLocalTimeOfDay::readsTheLocalTime_data()
{
    QTest::addColumn<qint64>("utcMs");
    QTest::addColumn<int>("offsetSeconds");
    QTest::addColumn<int>("expectedMs");

    QTest::newRow("UTC noon") << kMidnightUtc + 12 * kHour << 0 << int(12 * kHour);
    QTest::newRow("last ms of the day") << kMidnightUtc + kDay - 1 << 0 << int(kDay - 1);
    QTest::newRow("Japan: local midnight is 15:00Z")
        << kMidnightUtc + 15 * kHour << 9 * 3600 << 0;
    QTest::newRow("Japan: the local day is ahead")
        << kMidnightUtc + 20 * kHour + 1234 << 9 * 3600 << int(5 * kHour + 1234);
    // 03:00Z less five hours is -2 h from UTC midnight, which has to wrap to 22:00 of the day
    // before.
    QTest::newRow("west of UTC: the local day is behind")
        << kMidnightUtc + 3 * kHour << -5 * 3600 << int(22 * kHour);
    QTest::newRow("half-hour zone") << kMidnightUtc << 5 * 3600 + 1800 << int(5 * kHour + 30 * kMinute);
    QTest::newRow("before 1970") << qint64{-1} << 0 << int(kDay - 1);
    // The local instant is -25 h + 1 s. C++'s % keeps the negative sign, so the result is right
    // only if the remainder is brought back into the day: 23 h + 1 s.
    QTest::newRow("before 1970, west of UTC") << -kDay + 1000 << -3600 << int(23 * kHour + 1000);
}

void TestLocalTimeOfDay::readsTheLocalTime()
{
    QFETCH(qint64, utcMs);
    QFETCH(int, offsetSeconds);
    QFETCH(int, expectedMs);
    LocalTimeOfDay timeOfDay([offsetSeconds](qint64) { return offsetSeconds; });
    QCOMPARE(timeOfDay.msecsSinceMidnight(utcMs), expectedMs);
}

void TestLocalTimeOfDay::asksTheZoneOncePerMinute()
{
    // The switch lies at the end of time and both offsets are equal, so the number of lookups is
    // the only thing under test.
    SteppingZone zone{std::numeric_limits<qint64>::max(), 3600, 3600, {}};
    LocalTimeOfDay timeOfDay(zone.lookup());
    const qint64 minute = kMidnightUtc + 10 * kHour;

    // A run's flashes, every 50 ms through one minute.
    for (qint64 t = minute; t < minute + kMinute; t += 50)
        timeOfDay.msecsSinceMidnight(t);
    // 1200 readings, but one lookup, made with the first instant of the minute.
    QCOMPARE(zone.asked, QList<qint64>{minute});

    timeOfDay.msecsSinceMidnight(minute + kMinute);
    QCOMPARE(zone.asked.size(), 2);
    // The clock set back into a minute already read: the offset is read again.
    timeOfDay.msecsSinceMidnight(minute + 10);
    QCOMPARE(zone.asked.size(), 3);
    QCOMPARE(zone.asked.last(), minute + 10);
}

void TestLocalTimeOfDay::followsAnOffsetChangeAtItsMinute_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");

    QTest::newRow("summer time begins") << 3600 << 7200;
    QTest::newRow("summer time ends") << 7200 << 3600;
    QTest::newRow("a new zone chosen") << 9 * 3600 << -8 * 3600;
}

void TestLocalTimeOfDay::followsAnOffsetChangeAtItsMinute()
{
    QFETCH(int, before);
    QFETCH(int, after);
    // The change falls on a whole minute, so an offset kept for one minute is never out of date
    // when it comes.
    const qint64 switchMs = kMidnightUtc + 1 * kHour;
    SteppingZone zone{switchMs, before, after, {}};
    LocalTimeOfDay timeOfDay(zone.lookup());

    // Reference value worked out apart from the class; the second % with kDay added keeps it in 0
    // to kDay - 1 for negative local times too.
    const auto expected = [](qint64 utcMs, int offset) {
        const qint64 local = utcMs + qint64{offset} * 1000;
        return static_cast<int>(((local % kDay) + kDay) % kDay);
    };
    for (qint64 t = switchMs - 2 * kMinute; t < switchMs; t += 250)
        QCOMPARE(timeOfDay.msecsSinceMidnight(t), expected(t, before));
    // The first reading here is the switch itself, so an offset carried over from the minute
    // before would fail at once.
    for (qint64 t = switchMs; t < switchMs + 2 * kMinute; t += 250)
        QCOMPARE(timeOfDay.msecsSinceMidnight(t), expected(t, after));
}

void TestLocalTimeOfDay::agreesWithTheSystemZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("UTC") << QByteArray("UTC");
    QTest::newRow("Japan") << QByteArray("Asia/Tokyo");
    QTest::newRow("New York, with summer time") << QByteArray("America/New_York");
    QTest::newRow("Kathmandu, +05:45") << QByteArray("Asia/Kathmandu");
}

void TestLocalTimeOfDay::agreesWithTheSystemZone()
{
    QFETCH(QByteArray, zone);
    const QTimeZone timeZone(zone);
    if (!timeZone.isValid())
        QSKIP("the system has no data for this zone");
    const QByteArray oldTz = qgetenv("TZ");
    // Asked separately because qgetenv gives an empty array both for an unset variable and for an
    // empty one.
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    // A failing QCOMPARE returns from the function at once; the guard puts TZ back on that path
    // too, so later tests see the old zone.
    const auto restoreTz = qScopeGuard([&] {
        if (hadTz)
            qputenv("TZ", oldTz);
        else
            qunsetenv("TZ");
    });
    // Set before the default LocalTimeOfDay is built and before QDateTime converts, so that both
    // work with the same zone.
    qputenv("TZ", zone);
    LocalTimeOfDay timeOfDay;
    // Across 2026 in steps of a little over 3 days, and across New York's change
    // to summer time on 2026-03-08 at 07:00Z, minute by minute.
    QList<qint64> instants;
    // The uneven step moves the time of day along with the date, so the samples do not all fall at
    // the same hour.
    for (qint64 t = 20'454 * kDay; t < 20'819 * kDay; t += 3 * kDay + 7 * kHour + 13 * kMinute + 17)
        instants.append(t);
    for (qint64 t = 20'520 * kDay + 6 * kHour + 50 * kMinute; t < 20'520 * kDay + 7 * kHour + 10 * kMinute; t += kMinute)
        instants.append(t);
    for (qint64 t : instants) {
        const QTime expected = QDateTime::fromMSecsSinceEpoch(t, Qt::LocalTime).time();
        QCOMPARE(timeOfDay.msecsSinceMidnight(t), expected.msecsSinceStartOfDay());
    }
}

void TestLocalTimeOfDay::systemClockReadsTheSystemsTimeOfDay()
{
    SystemClock clock;
    // Readings on both sides of midnight cannot be ordered, so such a round is thrown away and
    // repeated; the first usable round ends the test.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int before = QTime::currentTime().msecsSinceStartOfDay();
        const float seconds = clock.SecondsOfDay();
        const int after = QTime::currentTime().msecsSinceStartOfDay();
        if (after < before)
            continue;  // midnight passed between the readings
        // Seconds are a float, with steps of up to 8 ms late in the day; rounding
        // keeps the order of the readings.
        QVERIFY2(seconds >= static_cast<float>(before / 1000.0) && seconds <= static_cast<float>(after / 1000.0),
                 qPrintable(QStringLiteral("%1 s not within %2..%3 ms").arg(seconds).arg(before).arg(after)));
        return;
    }
    QFAIL("midnight passed three times");
}

QTEST_GUILESS_MAIN(TestLocalTimeOfDay)
#include "tst_localtimeofday.moc"
