/*
 * Checks how a kept run of number sets is judged against lottery draws. Table rows feed one set
 * and one draw to PrizeRule::check and compare match count, bonus hit, tier and the marks per
 * position. Further tests cover the tier texts, the choice of the draw that decides a run, and the
 * summary text of a whole run. Two small builders supply draws and runs, so each test spells out
 * just the values it depends on; the tests share no state and can run in any order.
 */
#include "history/PrizeTier.h"

#include <QTest>

namespace {

// The date and id defaults serve the tests that compare numbers alone; the draw choice test passes
// both, since its result depends on them.
Draw drawOf(const LotoSet& winning, int bonus, QDate date = QDate(2024, 5, 2), qint64 id = 1)
{
    Draw draw;
    draw.id = id;
    draw.date = date;
    draw.winning = winning;
    draw.bonus = bonus;
    return draw;
}

// The three sets share no number, so one winning number can count in at most one of them.
KeptRun runOn(const QDateTime& when)
{
    KeptRun run;
    run.when = when;
    run.sets = {LotoSet{1, 2, 3, 4, 5}, LotoSet{6, 7, 8, 9, 10}, LotoSet{11, 12, 13, 14, 15}};
    run.luckyNumber = 7;
    return run;
}

}  // namespace

class tst_PrizeRule : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the inputs first, then the expected results. The marks follow the order of
    // the player's set, not of the winning numbers, and a number that equals the bonus stays
    // unmarked and out of the match count.
    void setAgainstDraw_data()
    {
        QTest::addColumn<LotoSet>("set");
        QTest::addColumn<LotoSet>("winning");
        QTest::addColumn<int>("bonus");
        QTest::addColumn<int>("matches");
        QTest::addColumn<bool>("bonusMatched");
        QTest::addColumn<PrizeTier>("tier");
        QTest::addColumn<QList<bool>>("marked");

        const LotoSet winning{3, 9, 14, 22, 30};
        using L = QList<bool>;
        QTest::newRow("all five, in another order") << LotoSet{30, 22, 14, 9, 3} << winning << 17 << 5 << false
                                                    << PrizeTier::First << L{true, true, true, true, true};
        QTest::newRow("four and the bonus") << LotoSet{3, 9, 14, 22, 17} << winning << 17 << 4 << true
                                            << PrizeTier::Second << L{true, true, true, true, false};
        QTest::newRow("four without the bonus") << LotoSet{3, 9, 14, 22, 18} << winning << 17 << 4 << false
                                                << PrizeTier::Third << L{true, true, true, true, false};
        QTest::newRow("three") << LotoSet{1, 9, 14, 22, 18} << winning << 17 << 3 << false << PrizeTier::Fourth
                               << L{false, true, true, true, false};
        // The bonus lifts a set just at four matches: here 9, 14 and 22 match and 17 is the bonus,
        // which gives the same tier as three matches alone.
        QTest::newRow("three and the bonus is still fourth")
            << LotoSet{17, 9, 14, 22, 18} << winning << 17 << 3 << true << PrizeTier::Fourth
            << L{false, true, true, true, false};
        QTest::newRow("two") << LotoSet{1, 2, 14, 22, 18} << winning << 17 << 2 << false << PrizeTier::None
                             << L{false, false, true, true, false};
        QTest::newRow("two and the bonus") << LotoSet{1, 17, 14, 22, 18} << winning << 17 << 2 << true
                                           << PrizeTier::None << L{false, false, true, true, false};
        QTest::newRow("bonus only") << LotoSet{1, 2, 4, 17, 31} << winning << 17 << 0 << true << PrizeTier::None
                                    << L{false, false, false, false, false};
        QTest::newRow("one") << LotoSet{1, 2, 4, 5, 30} << winning << 17 << 1 << false << PrizeTier::None
                             << L{false, false, false, false, true};
        QTest::newRow("none") << LotoSet{1, 2, 4, 5, 6} << winning << 17 << 0 << false << PrizeTier::None
                              << L{false, false, false, false, false};
        // Both sides are unsorted: 1, 31, 2 and 30 are found wherever they stand in the winning
        // set, and 5 hits the bonus, so the tier is Second.
        QTest::newRow("lowest and highest numbers") << LotoSet{1, 31, 2, 30, 5} << LotoSet{31, 1, 30, 2, 4} << 5
                                                    << 4 << true << PrizeTier::Second
                                                    << L{true, true, true, true, false};
    }
    void setAgainstDraw()
    {
        QFETCH(LotoSet, set);
        QFETCH(LotoSet, winning);
        QFETCH(int, bonus);
        QFETCH(int, matches);
        QFETCH(bool, bonusMatched);
        QFETCH(PrizeTier, tier);
        QFETCH(QList<bool>, marked);

        const SetCheck check = PrizeRule::check(set, drawOf(winning, bonus));
        QCOMPARE(check.matches, matches);
        QCOMPARE(check.bonusMatched, bonusMatched);
        QCOMPARE(check.tier, tier);
        QCOMPARE(QList<bool>(check.matched.begin(), check.matched.end()), marked);
        // The expected bonus flag is worked out from the input, so it needs no column; with bonus
        // 17 and set 1, 17, 14, 22, 18 just index 1 may be flagged.
        for (std::size_t i = 0; i < set.size(); ++i)
            QCOMPARE(check.isBonus[i], set[i] == bonus);
    }

    // The digits are full-width characters, so an ASCII digit in the text would fail here.
    void tierTexts()
    {
        QCOMPARE(PrizeRule::tierText(PrizeTier::First), QStringLiteral(u"１等"));
        QCOMPARE(PrizeRule::tierText(PrizeTier::Second), QStringLiteral(u"２等"));
        QCOMPARE(PrizeRule::tierText(PrizeTier::Third), QStringLiteral(u"３等"));
        QCOMPARE(PrizeRule::tierText(PrizeTier::Fourth), QStringLiteral(u"４等"));
    }

    // The draw that decides a run is the earliest one on or after the run's day; a run
    // after every draw is unchecked.
    void drawThatDecidesARun_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<qint64>("drawId");  // 0: none

        QTest::newRow("before all") << QDateTime(QDate(2024, 4, 1), QTime(10, 0)) << qint64(2);
        // One second before midnight still counts as the draw's day, while the next row, at
        // midnight, moves on to the draw of the 15th.
        QTest::newRow("late on the draw's own day") << QDateTime(QDate(2024, 4, 8), QTime(23, 59, 59)) << qint64(2);
        QTest::newRow("the day after a draw") << QDateTime(QDate(2024, 4, 9), QTime(0, 0)) << qint64(3);
        QTest::newRow("after the last") << QDateTime(QDate(2024, 4, 23), QTime(0, 0)) << qint64(0);
    }
    void drawThatDecidesARun()
    {
        QFETCH(QDateTime, when);
        QFETCH(qint64, drawId);
        // Entered out of date order: the rule goes by date, not by entry.
        const QList<Draw> draws{drawOf({1, 2, 3, 4, 5}, 6, QDate(2024, 4, 22), 1),
                                drawOf({1, 2, 3, 4, 5}, 6, QDate(2024, 4, 8), 2),
                                drawOf({1, 2, 3, 4, 5}, 6, QDate(2024, 4, 15), 3)};
        const std::optional<Draw> draw = PrizeRule::drawFor(runOn(when), draws);
        // Zero can stand for no draw because the ids in the list start at 1.
        QCOMPARE(draw ? draw->id : qint64(0), drawId);
    }

    void runCheckText()
    {
        const KeptRun run = runOn(QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
        QCOMPARE(PrizeRule::check(run, std::nullopt).text(), QStringLiteral(u"未照合"));
        QCOMPARE(PrizeRule::check(run, std::nullopt).bestTier(), PrizeTier::None);
        // The first set matches 1 to 4 and holds the bonus 5, hence second tier; the second
        // matches just 6 and the third nothing, so their parts of the text show match counts
        // instead of a tier. The best tier comes from the first set.
        const RunCheck check = PrizeRule::check(run, drawOf({1, 2, 3, 4, 6}, 5));
        QCOMPARE(check.text(), QStringLiteral(u"２等／１個／０個"));
        QCOMPARE(check.bestTier(), PrizeTier::Second);
    }
};

QTEST_GUILESS_MAIN(tst_PrizeRule)
#include "tst_prizerule.moc"
