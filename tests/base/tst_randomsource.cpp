#include "base/DefaultRandomSource.h"
#include "predict/DrawEngine.h"

#include "ScriptedRandom.h"

#include <QList>
#include <QSet>
#include <QTest>
#include <cmath>

namespace {

constexpr float kLargestBelowOne = 1.0f - 0x1.0p-24f;

QList<float> draws(RandomSource& random, int count)
{
    QList<float> values;
    for (int i = 0; i < count; ++i)
        values.append(random.NextRandom());
    return values;
}

}  // namespace

class TestRandomSource : public QObject {
    Q_OBJECT

private slots:
    void largestValueBelowOneStaysInRange();
    void valuesLieOnTheGridBelowOne();
    void randomForKeyDependsOnTheKeyAlone();
    void randomForKeySetsTheSequence();
    void randomForKeySpreadsNeighbouringKeys();
    void reseedMovesTheSequenceOn();
    void reseedWithTheSameValueTwiceStillMovesOn();
    void freshSourcesDiffer();
};

void TestRandomSource::largestValueBelowOneStaysInRange()
{
    const float largest = std::nextafter(1.0f, 0.0f);
    QCOMPARE(largest, kLargestBelowOne);  // the largest value NextRandom can give

    ScriptedRandom random;
    random.script({largest});
    QCOMPARE(DrawNumber(random), 31);

    // The other form callers use, Int(10*r + 1), formed in single precision.
    const float tenth = 10.0f * largest;
    QCOMPARE(static_cast<int>(std::floor(tenth + 1.0f)), 10);
}

void TestRandomSource::valuesLieOnTheGridBelowOne()
{
    // Every value is k * 2^-24 with 0 <= k < 2^24, also between reseeds that
    // repeat one clock reading as a tight loop does.
    DefaultRandomSource random;
    float smallest = 1.0f;
    float largest = 0.0f;
    double sum = 0.0;
    constexpr int kCount = 1 << 20;
    for (int i = 0; i < kCount; ++i) {
        if (i % 8 == 0)
            random.Reseed(43200.5f);
        const float r = random.NextRandom();
        const float scaled = r * 0x1.0p24f;
        if (!(r >= 0.0f && r < 1.0f) || scaled != std::floor(scaled))
            QFAIL(qPrintable(QStringLiteral("value %1 is off the grid").arg(static_cast<double>(r), 0, 'g', 9)));
        smallest = std::min(smallest, r);
        largest = std::max(largest, r);
        sum += r;
    }
    QVERIFY(smallest < 1e-4f);
    QVERIFY(largest > 1.0f - 1e-4f);
    QVERIFY(std::abs(sum / kCount - 0.5) < 0.002);
}

void TestRandomSource::randomForKeyDependsOnTheKeyAlone()
{
    DefaultRandomSource first;
    const float value = first.RandomForKey(-2042.0f);
    draws(first, 37);
    first.Reseed(1234.5f);
    first.RandomForKey(-2043.0f);
    draws(first, 5);
    QCOMPARE(first.RandomForKey(-2042.0f), value);

    // Another source with its own start state gives it too, as the next run of
    // the program does.
    DefaultRandomSource second;
    second.Reseed(99.0f);
    draws(second, 11);
    QCOMPARE(second.RandomForKey(-2042.0f), value);

    QVERIFY(value >= 0.0f && value < 1.0f);
}

void TestRandomSource::randomForKeySetsTheSequence()
{
    DefaultRandomSource first;
    DefaultRandomSource second;
    draws(second, 3);
    first.RandomForKey(-1999.0f);
    second.RandomForKey(-1999.0f);
    QCOMPARE(draws(first, 20), draws(second, 20));
}

void TestRandomSource::randomForKeySpreadsNeighbouringKeys()
{
    // The keys of real dates are neighbouring whole numbers.
    DefaultRandomSource random;
    QSet<float> values;
    QSet<int> numbers;
    for (int sum = 1902; sum <= 2143; ++sum) {
        const float r = random.RandomForKey(-static_cast<float>(sum));
        QVERIFY(r >= 0.0f && r < 1.0f);
        values.insert(r);
        numbers.insert(static_cast<int>(std::floor(31.0f * r + 1.0f)));
    }
    QCOMPARE(values.size(), 2143 - 1902 + 1);
    QCOMPARE(numbers.size(), 31);
}

void TestRandomSource::reseedMovesTheSequenceOn()
{
    DefaultRandomSource random;
    DefaultRandomSource reseeded = random;
    reseeded.Reseed(0.0f);
    QVERIFY(draws(random, 8) != draws(reseeded, 8));

    DefaultRandomSource a = random;
    DefaultRandomSource b = random;
    a.Reseed(43200.0f);
    b.Reseed(43200.00390625f);  // the next float: one clock tick later
    QVERIFY(draws(a, 8) != draws(b, 8));
}

void TestRandomSource::reseedWithTheSameValueTwiceStillMovesOn()
{
    // A tight loop reads the same clock value again; each reseed must still
    // give a new continuation, and two reseeds must not cancel each other.
    DefaultRandomSource start;
    DefaultRandomSource once = start;
    DefaultRandomSource twice = start;
    once.Reseed(51234.5f);
    twice.Reseed(51234.5f);
    twice.Reseed(51234.5f);
    const QList<float> afterOnce = draws(once, 8);
    const QList<float> afterTwice = draws(twice, 8);
    QVERIFY(afterOnce != afterTwice);

    DefaultRandomSource untouched = start;
    QVERIFY(draws(untouched, 8) != afterTwice);

    // Reseed, draw a set, reseed with the same reading: the next set differs.
    DefaultRandomSource loop;
    loop.Reseed(60.0f);
    const QList<float> firstSet = draws(loop, 5);
    loop.Reseed(60.0f);
    QVERIFY(draws(loop, 5) != firstSet);
}

void TestRandomSource::freshSourcesDiffer()
{
    DefaultRandomSource a;
    DefaultRandomSource b;
    QVERIFY(draws(a, 8) != draws(b, 8));
}

QTEST_GUILESS_MAIN(TestRandomSource)
#include "tst_randomsource.moc"
