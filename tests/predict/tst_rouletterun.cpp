#include "FakeClock.h"
#include "RecordingBoard.h"
#include "ScriptedRandom.h"

#include "predict/DrawEngine.h"
#include "predict/RouletteRun.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

using Control = RouletteBoard::Control;
using State = RouletteRun::State;
constexpr quint32 kBlue = RouletteBoard::kBlue;
constexpr quint32 kRed = RouletteBoard::kRed;
constexpr int kDiscs = RouletteBoard::kDiscCount;

// Stated waits in nanoseconds. On a nanosecond clock a wait ends at the first
// reading past its end, one nanosecond later.
constexpr qint64 kMs = Clock::kNsPerMs;
constexpr std::array<qint64, 3> kChaseWaitNs{50 * kMs, 30 * kMs, 10 * kMs};
constexpr qint64 kHoldNs = 50 * kMs;
constexpr qint64 kPauseNs = 3000 * kMs;
constexpr qint64 kAutoFlashNs = 3000 * kMs;
constexpr qint64 kStatedMinimumNs = 20790 * kMs;  // 2.79 s of chase, three times 3 s flash and 3 s pause
// Driven straight to each deadline a hold lasts 50 ms and 1 ns; the first end test
// past 3 s after t0 is the one of the 60th cycle (60 * 50 ms + 60 ns).
constexpr int kAutoCycles = 60;

constexpr qint64 kDaySeconds = 24 * 60 * 60;

// Profile and weights whose seed offset is not zero: values 1, 2, 6 and 7 chosen.
ProfileTexts TestProfile()
{
    ProfileTexts p;
    p[0] = QStringLiteral("1999");
    p[1] = QStringLiteral("0930");
    p[5] = QStringLiteral("0216");
    p[6] = QStringLiteral("19990912");
    return p;
}

struct Rig {
    explicit Rig(double startSecondsOfDay = 12 * 60 * 60, bool automatic = true)
    {
        clock.setMonotonicMs(1000);
        clock.setSecondsOfDay(startSecondsOfDay);
        board.setFullyAutomatic(automatic);
        // Enough values for every draw of a run; the twin plays the same script.
        QList<int> numbers;
        for (int i = 0; i < 2000; ++i)
            numbers.append(1 + (i * 7 + i / 31) % kDiscs);
        random.scriptNumbers(numbers);
        twin.scriptNumbers(numbers);
    }

    // Moves the clock to the run's next deadline and lets it work.
    void step()
    {
        clock.setMonotonicNs(run->nextDeadlineNs());
        run->advance();
    }
    void runToEnd()
    {
        for (int guard = 0; run->isRunning() && guard < 100000; ++guard)
            step();
        QVERIFY(!run->isRunning());
    }

    FakeClock clock;
    ScriptedRandom random;
    ScriptedRandom twin;  // what the run's draws will be
    ProfileTexts profile = TestProfile();
    RecordingBoard board{&clock};
    std::unique_ptr<RouletteRun> run = std::make_unique<RouletteRun>(
        board, clock, random, [this] { return profile; }, RouletteRun::Drive::Manual);
};

// The record that a run should leave, step by step as the program's script
// says, with the draws taken from the twin random source. It remembers where
// the entries stand whose times the tests check.
class ExpectedRun {
public:
    explicit ExpectedRun(ScriptedRandom& twin) : m_twin(twin) {}

    QList<BoardCall> calls;
    QList<qsizetype> chaseMoves;  // the marker lit on its next disc
    struct SetMarks {
        qsizetype flashStart = 0;          // the mode read at the set's start (t0 is taken with it)
        QList<qsizetype> cycleStarts;      // the mode read at a cycle's start
        QList<qsizetype> cycleEnds;        // last disc cleared, where the end test is made
        qsizetype revealed = 0;            // the set's result text
        qsizetype unlocked = 0;            // first control unlocked after the pause
        LotoSet set{};
    };
    QList<SetMarks> sets;
    qsizetype lucky = 0;

    void prepare()
    {
        calls << BoardCall::lucky(QStringLiteral("00"));
        for (int box = 0; box < 3; ++box)
            calls << BoardCall::result(box, QStringLiteral("LOTO Number %1").arg(box + 1));
        calls << BoardCall::weights();
        lock();
        for (int d = 0; d < kDiscs; ++d)
            calls << BoardCall::styles(d, FillStyle::Solid, BorderStyle::Solid) << BoardCall::fill(d, kBlue) << BoardCall::border(d, kBlue);
        calls << BoardCall::border(0, kRed) << BoardCall::repaint(0);
    }

    void chase()
    {
        for (int lap = 0; lap < 3; ++lap) {
            for (int k = 0; k < kDiscs; ++k) {
                const int next = (k + 1) % kDiscs;
                calls << BoardCall::readBorder(k, kRed);
                chaseMoves << calls.size();
                calls << BoardCall::border(next, kRed) << BoardCall::repaint(next) << BoardCall::border(k, kBlue)
                      << BoardCall::repaint(k);
            }
        }
    }

    // One set whose flash phase runs `cycles` cycles.
    void set(int k, int cycles, bool automatic)
    {
        SetMarks marks;
        lock();
        marks.flashStart = calls.size();
        calls << BoardCall::mode(automatic);
        for (int c = 0; c < cycles; ++c) {
            marks.cycleStarts << calls.size();
            calls << BoardCall::mode(automatic) << BoardCall::enable(Control::stopButton, !automatic);
            std::array<int, 8> numbers{};
            for (int& n : numbers)
                n = DrawNumber(m_twin);
            for (int n : numbers)
                calls << BoardCall::border(n - 1, kRed) << BoardCall::repaint(n - 1);
            for (int n : numbers)
                calls << BoardCall::border(n - 1, kBlue) << BoardCall::repaint(n - 1);
            marks.cycleEnds << calls.size() - 1;
        }
        for (int d = 0; d < kDiscs; ++d)
            calls << BoardCall::border(d, kBlue);
        marks.set = DrawDistinctFive(m_twin);
        for (int n : marks.set)
            calls << BoardCall::readBorder(n - 1, kBlue) << BoardCall::border(n - 1, kRed) << BoardCall::repaint(n - 1);
        marks.revealed = calls.size();
        calls << BoardCall::result(k - 1, FormatSet(marks.set)) << BoardCall::repaintBox(k - 1);
        marks.unlocked = calls.size();
        for (Control c : {Control::startButton, Control::settingsButton, Control::stopButton, Control::weightGroup0,
                          Control::weightGroup1, Control::weightGroup2, Control::weightGroup3, Control::modeGroup})
            calls << BoardCall::enable(c, true);
        sets << marks;
    }

    void showLucky(const Clock& clock)
    {
        lucky = calls.size();
        calls << BoardCall::lucky(LuckyNumber(m_twin, clock).text);
    }

    void whole(const QList<int>& cycles, bool automatic, const Clock& clock)
    {
        prepare();
        chase();
        for (int k = 1; k <= 3; ++k)
            set(k, cycles.at(k - 1), automatic);
        showLucky(clock);
    }

private:
    void lock()
    {
        for (Control c : {Control::startButton, Control::stopButton, Control::settingsButton, Control::weightGroup0,
                          Control::weightGroup1, Control::weightGroup2, Control::weightGroup3, Control::modeGroup})
            calls << BoardCall::enable(c, false);
    }

    ScriptedRandom& m_twin;
};

// The wall reading of `clock` at monotonic time `ns`.
float secondsAt(const FakeClock& clock, qint64 ns)
{
    FakeClock probe = clock;
    probe.setMonotonicNs(ns);
    return probe.SecondsOfDay();
}

// When Stop is pressed: during the chase (set 0), during the hold of a flash
// cycle (cycle 1, 2, ...) or during the pause after a set (cycle 0).
struct Press {
    int set = 0;
    int cycle = 0;
};

bool matches(const Press& p, const RouletteRun& run)
{
    if (p.set == 0)
        return run.state() == State::Chase;
    if (p.cycle == 0)
        return run.state() == State::Pause && run.currentSet() == p.set;
    return run.state() == State::Flash && run.currentSet() == p.set && run.flashCycle() == p.cycle;
}

}  // namespace

Q_DECLARE_METATYPE(QList<Press>)

class tst_RouletteRun : public QObject {
    Q_OBJECT
private slots:
    void fullyAutomaticRun_data();
    void fullyAutomaticRun();
    void chaseMovesBeforeItsFirstWait();
    void waitEndsOnlyPastItsLength();
    void oneFramePerStep();
    void drawingAFrameAddsNothingToItsWait();
    void automaticPhaseEndsOnlyPastThreeSeconds();
    void manualStop_data();
    void manualStop();
    void stopWhileIdle_data();
    void stopWhileIdle();
    void startDuringRunIsIgnored();
    void stateAfterRunAndNextStart();
    void modeReadAgainInEveryCycle();
    void weightsReadAtStartOnly();
    void abortTouchesNothingAfterwards_data();
    void abortTouchesNothingAfterwards();
    void timerFollowsTheDeadline();
    void destroyedMidRun();
    void holdsNestAndStopTheTimer();
    void holdOutlivesTheRun();

private:
    static void runManual(Rig& rig, const QList<Press>& presses);
};

void tst_RouletteRun::runManual(Rig& rig, const QList<Press>& presses)
{
    QList<bool> done(presses.size(), false);
    rig.run->start();
    for (int guard = 0; rig.run->isRunning() && guard < 100000; ++guard) {
        for (qsizetype i = 0; i < presses.size(); ++i) {
            if (!done[i] && matches(presses[i], *rig.run)) {
                if (rig.run->state() == State::Flash)
                    QVERIFY2(rig.board.isEnabled(Control::stopButton), "Stop is usable in manual mode");
                rig.run->stop();
                done[i] = true;
            }
        }
        rig.step();
    }
    QVERIFY(!rig.run->isRunning());
    QVERIFY(!done.contains(false));
}

void tst_RouletteRun::fullyAutomaticRun_data()
{
    QTest::addColumn<double>("startSeconds");
    QTest::newRow("noon") << 12.0 * 60 * 60;
    QTest::newRow("spanning midnight") << static_cast<double>(kDaySeconds) - 10.0;
    QTest::newRow("midnight during the chase") << static_cast<double>(kDaySeconds) - 1.0;
}

void tst_RouletteRun::fullyAutomaticRun()
{
    QFETCH(double, startSeconds);
    Rig rig(startSeconds, true);
    QSignalSpy states(rig.run.get(), &RouletteRun::stateChanged);
    QSignalSpy finished(rig.run.get(), &RouletteRun::finished);

    const qint64 startNs = rig.clock.monotonicNs();
    rig.run->start();
    rig.runToEnd();

    ExpectedRun expected(rig.twin);
    expected.whole({kAutoCycles, kAutoCycles, kAutoCycles}, true, rig.clock);
    const QList<BoardCall>& record = rig.board.calls();
    QCOMPARE(record, expected.calls);

    const auto at = [&](qsizetype i) { return record.at(i).atNs; };
    const auto waitedJustPast = [](qint64 waited, qint64 stated) { return waited > stated && waited <= stated + 1; };

    // Chase: the first move comes at once, then each visit waits its lap's time.
    QCOMPARE(expected.chaseMoves.size(), 93);
    QCOMPARE(at(expected.chaseMoves.first()), startNs);
    for (qsizetype i = 0; i + 1 < expected.chaseMoves.size(); ++i) {
        const qint64 waited = at(expected.chaseMoves[i + 1]) - at(expected.chaseMoves[i]);
        QVERIFY2(waitedJustPast(waited, kChaseWaitNs[static_cast<std::size_t>(i / kDiscs)]),
                 qPrintable(QStringLiteral("visit %1 waited %2 ns").arg(i).arg(waited)));
    }
    QVERIFY(waitedJustPast(at(expected.sets[0].flashStart) - at(expected.chaseMoves.last()), kChaseWaitNs[2]));

    QList<float> reseeds;
    const float offset = static_cast<float>(SeedOffset(WeightChoices{0, 1, 1, 0}, rig.profile));
    for (int k = 0; k < 3; ++k) {
        const ExpectedRun::SetMarks& set = expected.sets[k];
        const qint64 t0 = at(set.flashStart);
        qint64 previousEnd = t0;
        for (qsizetype c = 0; c < set.cycleStarts.size(); ++c) {
            QCOMPARE(at(set.cycleStarts[c]), previousEnd);
            QVERIFY(waitedJustPast(at(set.cycleEnds[c]) - at(set.cycleStarts[c]), kHoldNs));
            previousEnd = at(set.cycleEnds[c]);
            reseeds << secondsAt(rig.clock, at(set.cycleStarts[c]));
        }
        // The phase ends with the first cycle whose end test comes more than 3 s after t0.
        QVERIFY(at(set.cycleEnds.last()) - t0 > kAutoFlashNs);
        QVERIFY(at(set.cycleEnds[set.cycleEnds.size() - 2]) - t0 <= kAutoFlashNs);
        QCOMPARE(at(set.revealed), previousEnd);
        reseeds << secondsAt(rig.clock, at(set.revealed)) + offset;
        QVERIFY(waitedJustPast(at(set.unlocked) - at(set.revealed), kPauseNs));
        if (k < 2)
            QCOMPARE(at(expected.sets[k + 1].flashStart), at(set.unlocked));
    }
    QCOMPARE(at(expected.lucky), at(expected.sets[2].unlocked));

    const qint64 total = at(expected.lucky) - startNs;
    qInfo("run took %lld ns on the fake clock", static_cast<long long>(total));
    QVERIFY(total >= kStatedMinimumNs);
    QVERIFY(total <= kStatedMinimumNs * 103 / 100);

    QCOMPARE(rig.random.reseeds(), reseeds);
    if (startSeconds > kDaySeconds - 30)
        QVERIFY2(*std::min_element(reseeds.cbegin(), reseeds.cend()) < 30.0f, "the run crossed midnight");

    // Final state: the third set red, the texts in place, every control usable.
    const LotoSet& last = expected.sets[2].set;
    for (int d = 0; d < kDiscs; ++d) {
        const bool inSet = std::find(last.cbegin(), last.cend(), d + 1) != last.cend();
        QCOMPARE(rig.board.border(d), inSet ? kRed : kBlue);
        QCOMPARE(rig.board.fill(d), kBlue);
    }
    for (int k = 0; k < 3; ++k)
        QCOMPARE(rig.board.result(k), FormatSet(expected.sets[k].set));
    QCOMPARE(rig.board.lucky(), record.last().text);
    QCOMPARE(record.last().kind, BoardCall::Kind::SetLuckyText);
    for (int c = 0; c < 8; ++c)
        QVERIFY(rig.board.isEnabled(static_cast<Control>(c)));
    QCOMPARE(rig.run->state(), State::Idle);
    QCOMPARE(rig.run->nextDeadlineNs(), -1);
    QVERIFY(rig.run->isStopFlagSet());

    QList<State> seen;
    for (const QList<QVariant>& args : states)
        seen << args.at(0).value<State>();
    const QList<State> wanted{State::Prepare, State::Chase,  State::Flash,     State::Reveal, State::Pause,
                              State::Flash,   State::Reveal, State::Pause,     State::Flash,  State::Reveal,
                              State::Pause,   State::ShowLucky, State::Idle};
    QCOMPARE(seen, wanted);
    QCOMPARE(finished.size(), 1);
}

void tst_RouletteRun::chaseMovesBeforeItsFirstWait()
{
    Rig rig;
    rig.run->start();
    QCOMPARE(rig.run->state(), State::Chase);
    QCOMPARE(rig.board.border(0), kBlue);
    QCOMPARE(rig.board.border(1), kRed);
    QCOMPARE(rig.run->nextDeadlineNs(), rig.clock.monotonicNs() + kChaseWaitNs[0] + 1);

    // 93 visits, each moving the marker one disc on, end with it on disc 0,
    // which stays red into the first flash phase.
    int moves = 1;
    QList<BoardCall> lastVisit;
    for (;;) {
        rig.board.clear();
        rig.step();
        if (rig.run->state() != State::Chase)
            break;
        ++moves;
        lastVisit = rig.board.calls();
    }
    QCOMPARE(moves, 93);
    const QList<BoardCall> move93{BoardCall::readBorder(30, kRed), BoardCall::border(0, kRed),
                                  BoardCall::repaint(0), BoardCall::border(30, kBlue), BoardCall::repaint(30)};
    QCOMPARE(lastVisit, move93);
    QCOMPARE(rig.run->state(), State::Flash);
    // After the last wait the flash phase follows at once: lock, mode, then the first cycle.
    const QList<BoardCall>& flashBegins = rig.board.calls();
    QCOMPARE(flashBegins.at(0), BoardCall::enable(Control::startButton, false));
    QCOMPARE(flashBegins.at(8), BoardCall::mode(true));
    QCOMPARE(flashBegins.at(9), BoardCall::mode(true));
    for (qsizetype i = 0; i < 10; ++i)
        QVERIFY(flashBegins[i].kind != BoardCall::Kind::SetBorder);
}

void tst_RouletteRun::waitEndsOnlyPastItsLength()
{
    // At every wait of a whole run, a reading equal to start + length is not yet past it.
    Rig rig;
    rig.run->start();
    int waits = 0;
    while (rig.run->isRunning()) {
        const qint64 due = rig.run->nextDeadlineNs();
        const qsizetype before = rig.board.calls().size();
        rig.clock.setMonotonicNs(due - 1);
        rig.run->advance();
        QCOMPARE(rig.board.calls().size(), before);
        QCOMPARE(rig.run->nextDeadlineNs(), due);
        rig.step();
        QVERIFY(rig.board.calls().size() > before);
        ++waits;
    }
    QCOMPARE(waits, 93 + 3 * (kAutoCycles + 1));
}

void tst_RouletteRun::oneFramePerStep()
{
    // Every step shows what it repainted in one frame before the run waits again:
    // the marker's two discs; the last cycle's eight discs cleared with the next
    // cycle's eight lit; the last cycle's cleared with a set's five discs and its
    // result box. Nothing repainted waits past a wait for its frame.
    Rig rig;
    rig.run->start();
    QVERIFY(rig.board.pendingFrame().discs.isEmpty());
    while (rig.run->isRunning()) {
        rig.step();
        QVERIFY(rig.board.pendingFrame().discs.isEmpty());
        QVERIFY(rig.board.pendingFrame().boxes.isEmpty());
    }

    const QList<BoardCall>& calls = rig.board.calls();
    const QList<BoardFrame>& frames = rig.board.frames();
    QCOMPARE(frames.size(), 1 + 93 + 3 * (kAutoCycles + 1));

    // Each frame draws exactly the repaints asked for since the one before, and is
    // shown in the step that asked for them.
    qsizetype from = 0;
    for (const BoardFrame& frame : frames) {
        QList<int> discs, boxes;
        for (qsizetype i = from; i < frame.afterCalls; ++i) {
            if (calls[i].kind == BoardCall::Kind::RepaintDisc)
                discs << calls[i].index;
            if (calls[i].kind == BoardCall::Kind::RepaintResult)
                boxes << calls[i].index;
        }
        QCOMPARE(frame.discs, discs);
        QCOMPARE(frame.boxes, boxes);
        QVERIFY(frame.afterCalls > from);
        QCOMPARE(frame.atNs, calls[frame.afterCalls - 1].atNs);
        from = frame.afterCalls;
    }
    for (qsizetype i = from; i < calls.size(); ++i)
        QVERIFY(calls[i].kind != BoardCall::Kind::RepaintDisc && calls[i].kind != BoardCall::Kind::RepaintResult);

    // The flash frames: a cycle's eight discs lit together; one hold later the same
    // eight cleared together, in the frame of the next cycle's eight or of the set.
    QCOMPARE(frames[0].discs, QList<int>{0});
    for (int k = 0; k < 3; ++k) {
        const qsizetype first = 1 + 93 + k * (kAutoCycles + 1);
        QList<int> litBefore;
        for (int c = 0; c <= kAutoCycles; ++c) {
            const BoardFrame& frame = frames[first + c];
            QCOMPARE(frame.discs.mid(0, litBefore.size()), litBefore);
            const QList<int> lit = frame.discs.mid(litBefore.size());
            QCOMPARE(lit.size(), c < kAutoCycles ? 8 : 5);
            if (c > 0)
                QVERIFY(frame.atNs >= frames[first + c - 1].atNs + kHoldNs);
            litBefore = lit;
        }
        QCOMPARE(frames[first + kAutoCycles].boxes, QList<int>{k});
    }
}

void tst_RouletteRun::drawingAFrameAddsNothingToItsWait()
{
    // A wait starts when the changes it shows are made; the frame is drawn inside
    // it. A window that takes 2 ms for every frame still waits each stated length
    // from the changes, not from the end of the drawing.
    static constexpr qint64 kDrawingNs = 2 * kMs;
    Rig rig;
    rig.board.setFrameDrawing([&rig] { rig.clock.advanceNs(kDrawingNs); });
    const QList<qint64> stated{kChaseWaitNs[0], kChaseWaitNs[1], kChaseWaitNs[2], kHoldNs, kPauseNs};
    rig.run->start();
    int waits = 0;
    while (rig.run->isRunning()) {
        const BoardFrame& frame = rig.board.frames().last();
        const qint64 changedAt = frame.atNs;
        const qint64 waited = rig.run->nextDeadlineNs() - 1 - changedAt;
        QVERIFY2(stated.contains(waited), qPrintable(QStringLiteral("wait %1: %2 ns").arg(waits).arg(waited)));
        QCOMPARE(rig.clock.monotonicNs(), changedAt + kDrawingNs);
        rig.step();
        ++waits;
    }
    // Every wait was checked.
    QVERIFY(waits > 93 + 3 * 2);
}

void tst_RouletteRun::automaticPhaseEndsOnlyPastThreeSeconds()
{
    // A cycle whose end test reads exactly t0 + 3 s does not end the phase.
    Rig rig;
    rig.run->start();
    while (rig.run->state() == State::Chase)
        rig.step();
    const qint64 t0 = rig.clock.monotonicNs();
    const qint64 threeSeconds = t0 + kAutoFlashNs;
    while (rig.run->nextDeadlineNs() + kHoldNs < threeSeconds)
        rig.step();
    QVERIFY(rig.run->nextDeadlineNs() <= threeSeconds);
    const int cycle = rig.run->flashCycle();
    rig.clock.setMonotonicNs(threeSeconds);  // woken a little late, exactly at t0 + 3 s
    rig.run->advance();
    QCOMPARE(rig.run->state(), State::Flash);
    QCOMPARE(rig.run->flashCycle(), cycle + 1);
    rig.step();
    QCOMPARE(rig.run->state(), State::Pause);
}

void tst_RouletteRun::manualStop_data()
{
    QTest::addColumn<QList<Press>>("presses");
    QTest::addColumn<QList<int>>("cycles");

    QTest::newRow("pressed during the chase: the first cycle ends the phase")
        << QList<Press>{{0, 0}, {2, 2}, {3, 1}} << QList<int>{1, 3, 2};
    QTest::newRow("pressed during a cycle: one more cycle runs")
        << QList<Press>{{1, 1}, {2, 1}, {3, 1}} << QList<int>{2, 2, 2};
    QTest::newRow("pressed after several cycles")
        << QList<Press>{{1, 5}, {2, 3}, {3, 7}} << QList<int>{6, 4, 8};
    QTest::newRow("pressed during the pause: ends the next set's first cycle")
        << QList<Press>{{1, 2}, {1, 0}, {2, 0}} << QList<int>{3, 1, 1};
    QTest::newRow("a second press in the ending cycle is spent before the set is drawn")
        << QList<Press>{{1, 1}, {1, 2}, {2, 1}, {3, 1}} << QList<int>{2, 2, 2};
    QTest::newRow("two presses in one cycle count once")
        << QList<Press>{{1, 3}, {1, 3}, {2, 1}, {3, 1}} << QList<int>{4, 2, 2};
}

void tst_RouletteRun::manualStop()
{
    QFETCH(QList<Press>, presses);
    QFETCH(QList<int>, cycles);
    Rig rig(12 * 60 * 60, false);
    runManual(rig, presses);
    if (QTest::currentTestFailed())
        return;

    ExpectedRun expected(rig.twin);
    expected.whole(cycles, false, rig.clock);
    QCOMPARE(rig.board.calls(), expected.calls);
    QVERIFY(rig.run->isStopFlagSet());
    // In manual mode a phase needs no minimum time: it ends right after the cycle.
    for (const ExpectedRun::SetMarks& set : expected.sets)
        QCOMPARE(rig.board.calls().at(set.revealed).atNs, rig.board.calls().at(set.cycleEnds.last()).atNs);
}

void tst_RouletteRun::stopWhileIdle_data()
{
    QTest::addColumn<bool>("afterRun");
    QTest::newRow("before any run") << false;
    QTest::newRow("after a run") << true;
}

void tst_RouletteRun::stopWhileIdle()
{
    QFETCH(bool, afterRun);
    Rig rig(12 * 60 * 60, false);
    if (afterRun) {
        runManual(rig, {{1, 1}, {2, 1}, {3, 1}});
        if (QTest::currentTestFailed())
            return;
        rig.run->abort();  // harmless when idle
    }
    rig.board.clear();

    rig.run->stop();
    QVERIFY(rig.run->isStopFlagSet());
    QVERIFY(rig.board.calls().isEmpty());
    QCOMPARE(rig.run->state(), State::Idle);

    // The start of the next set's flash phase overwrites the flag: the flash phase goes on without a new press.
    rig.run->start();
    while (rig.run->state() == State::Chase)
        rig.step();
    QVERIFY(!rig.run->isStopFlagSet());
    while (rig.run->flashCycle() < 10)
        rig.step();
    QCOMPARE(rig.run->state(), State::Flash);
    QCOMPARE(rig.run->currentSet(), 1);
}

void tst_RouletteRun::startDuringRunIsIgnored()
{
    Rig plain;
    plain.run->start();
    plain.runToEnd();

    Rig pressed;
    pressed.run->start();
    int presses = 0;
    while (pressed.run->isRunning()) {
        pressed.run->start();
        ++presses;
        pressed.step();
    }
    QVERIFY(presses > 100);
    QCOMPARE(pressed.board.calls(), plain.board.calls());
    QList<qint64> plainTimes, pressedTimes;
    for (const BoardCall& c : plain.board.calls())
        plainTimes << c.atNs;
    for (const BoardCall& c : pressed.board.calls())
        pressedTimes << c.atNs;
    QCOMPARE(pressedTimes, plainTimes);
    QCOMPARE(pressed.random.reseeds(), plain.random.reseeds());
}

void tst_RouletteRun::stateAfterRunAndNextStart()
{
    Rig rig;
    rig.run->start();
    rig.runToEnd();
    QCOMPARE(rig.run->state(), State::Idle);

    rig.board.clear();
    rig.run->start();
    ExpectedRun expected(rig.twin);
    expected.prepare();
    expected.calls << BoardCall::readBorder(0, kRed) << BoardCall::border(1, kRed) << BoardCall::repaint(1)
                   << BoardCall::border(0, kBlue) << BoardCall::repaint(0);
    QCOMPARE(rig.board.calls(), expected.calls);

    // Every disc blue again but the marker; texts reset; controls locked.
    for (int d = 0; d < kDiscs; ++d)
        QCOMPARE(rig.board.border(d), d == 1 ? kRed : kBlue);
    QCOMPARE(rig.board.lucky(), QStringLiteral("00"));
    for (int k = 0; k < 3; ++k)
        QCOMPARE(rig.board.result(k), QStringLiteral("LOTO Number %1").arg(k + 1));
    for (int c = 0; c < 8; ++c)
        QVERIFY(!rig.board.isEnabled(static_cast<Control>(c)));
    QCOMPARE(rig.run->state(), State::Chase);
    QCOMPARE(rig.run->currentSet(), 1);
}

void tst_RouletteRun::modeReadAgainInEveryCycle()
{
    // The mode frame is locked in the window; if the mode still changed, each
    // cycle follows it for the Stop button, while the minimum time and Stop_Flag
    // keep the values taken when the set began.
    Rig rig(12 * 60 * 60, false);
    rig.run->start();
    while (rig.run->flashCycle() < 2)
        rig.step();
    QVERIFY(rig.board.isEnabled(Control::stopButton));
    rig.board.setFullyAutomatic(true);
    while (rig.run->flashCycle() < 3)
        rig.step();
    QVERIFY(!rig.board.isEnabled(Control::stopButton));
    while (rig.run->flashCycle() < 80)  // far past 3 s, yet Stop_Flag is still false
        rig.step();
    QCOMPARE(rig.run->currentSet(), 1);
    QVERIFY(!rig.run->isStopFlagSet());

    rig.run->stop();
    rig.step();  // the click is taken at the next cycle's start
    QVERIFY(rig.run->isStopFlagSet());
    while (rig.run->currentSet() == 1)
        rig.step();
    // Set 2 reads the mode anew when it begins: fully automatic, so it ends by itself.
    int cycles = 0;
    while (rig.run->currentSet() == 2 && rig.run->isRunning()) {
        cycles = std::max(cycles, rig.run->flashCycle());
        rig.step();
    }
    QCOMPARE(cycles, kAutoCycles);
}

void tst_RouletteRun::weightsReadAtStartOnly()
{
    Rig rig;
    rig.board.setWeights({2, 2, 0, 2});
    const float offset = static_cast<float>(SeedOffset(WeightChoices{2, 2, 0, 2}, rig.profile));
    rig.run->start();
    rig.board.setWeights({0, 0, 2, 1});
    rig.profile = ProfileTexts{};
    rig.runToEnd();

    int reads = 0;
    for (const BoardCall& c : rig.board.calls())
        reads += c.kind == BoardCall::Kind::ReadWeights ? 1 : 0;
    QCOMPARE(reads, 1);
    // The reseed before each set is the clock plus the offset taken at Start; it comes
    // after the set's last flash cycle and at the moment the set is shown.
    const QList<float>& reseeds = rig.random.reseeds();
    QCOMPARE(reseeds.size(), 3 * (kAutoCycles + 1));
    QList<float> setReseeds;
    for (const BoardCall& c : rig.board.calls()) {
        if (c.kind == BoardCall::Kind::RepaintResult)
            setReseeds << secondsAt(rig.clock, c.atNs) + offset;
    }
    QCOMPARE(setReseeds.size(), 3);
    for (int k = 1; k <= 3; ++k)
        QCOMPARE(reseeds[k * (kAutoCycles + 1) - 1], setReseeds[k - 1]);
}

void tst_RouletteRun::abortTouchesNothingAfterwards_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("set");
    QTest::newRow("during the chase") << static_cast<int>(State::Chase) << 1;
    QTest::newRow("during a flash hold") << static_cast<int>(State::Flash) << 2;
    QTest::newRow("during a pause") << static_cast<int>(State::Pause) << 1;
    QTest::newRow("during the last pause") << static_cast<int>(State::Pause) << 3;
}

void tst_RouletteRun::abortTouchesNothingAfterwards()
{
    QFETCH(int, state);
    QFETCH(int, set);
    Rig rig;
    QSignalSpy finished(rig.run.get(), &RouletteRun::finished);
    rig.run->start();
    while (!(rig.run->state() == static_cast<State>(state) && rig.run->currentSet() == set))
        rig.step();
    for (int i = 0; i < 3 && rig.run->state() == State::Chase; ++i)
        rig.step();

    QSignalSpy states(rig.run.get(), &RouletteRun::stateChanged);
    rig.run->abort();
    const QList<BoardCall> before = rig.board.calls();
    QCOMPARE(rig.run->state(), State::Idle);
    QCOMPARE(rig.run->nextDeadlineNs(), -1);

    for (int i = 0; i < 10; ++i) {
        rig.clock.advanceMs(5000);
        rig.run->advance();
        rig.run->stop();
    }
    QCOMPARE(rig.board.calls(), before);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(states.size(), 0);

    // A new Start after an abort begins a fresh run.
    rig.run->start();
    QCOMPARE(rig.board.calls().at(before.size()), BoardCall::lucky(QStringLiteral("00")));
    QCOMPARE(rig.run->state(), State::Chase);
}

void tst_RouletteRun::timerFollowsTheDeadline()
{
    FakeClock clock;
    ScriptedRandom random;
    RecordingBoard board(&clock);
    RouletteRun run(board, clock, random, [] { return ProfileTexts{}; }, RouletteRun::Drive::Timer);
    auto* timer = run.findChild<QTimer*>();
    QVERIFY(timer);
    QVERIFY(!timer->isActive());

    run.start();
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    QCOMPARE(timer->interval(), 51);

    // Woken early, the run does nothing and sleeps for the rest of the wait.
    const qsizetype before = board.calls().size();
    clock.advanceMs(20);
    run.advance();
    QCOMPARE(board.calls().size(), before);
    QCOMPARE(timer->interval(), 31);

    // Woken late, it does all that is due and waits from the present reading.
    clock.advanceMs(100);
    run.advance();
    QVERIFY(board.calls().size() > before);
    QCOMPARE(timer->interval(), 51);
    QVERIFY(timer->isActive());

    run.abort();
    QVERIFY(!timer->isActive());
}

void tst_RouletteRun::destroyedMidRun()
{
    {
        // Destroyed with its timer running: nothing fires afterwards.
        FakeClock clock;
        ScriptedRandom random;
        RecordingBoard board(&clock);
        auto run = std::make_unique<RouletteRun>(board, clock, random, [] { return ProfileTexts{}; });
        run->start();
        const qsizetype before = board.calls().size();
        run.reset();
        clock.advanceMs(10000);
        QCoreApplication::processEvents();
        QCOMPARE(board.calls().size(), before);
    }
    {
        // Deleted by a slot of its own signal, in the middle of a set.
        Rig rig;
        connect(rig.run.get(), &RouletteRun::stateChanged, this, [&rig](State s) {
            if (s == State::Reveal)
                rig.run.reset();
        });
        rig.run->start();
        while (rig.run)
            rig.step();
        const qsizetype before = rig.board.calls().size();
        QVERIFY(rig.board.calls().last().kind != BoardCall::Kind::SetLuckyText);
        rig.clock.advanceMs(10000);
        QCoreApplication::processEvents();
        QCOMPARE(rig.board.calls().size(), before);
    }
}

QTEST_GUILESS_MAIN(tst_RouletteRun)
#include "tst_rouletterun.moc"

// A timed run stands still under nested holds, timer and wake-up stopped, and
// starts the interrupted wait again, whole, at the last release only.
void tst_RouletteRun::holdsNestAndStopTheTimer()
{
    FakeClock clock;
    ScriptedRandom random;
    RecordingBoard board(&clock);
    RouletteRun run(board, clock, random, [] { return ProfileTexts{}; }, RouletteRun::Drive::Timer);
    auto* timer = run.findChild<QTimer*>();
    QVERIFY(timer);
    run.start();
    clock.advanceMs(30);
    run.hold();
    run.hold();
    QVERIFY(run.isHeld());
    QVERIFY(!timer->isActive());
    QCOMPARE(run.nextDeadlineNs(), qint64{-1});
    const qsizetype before = board.calls().size();
    clock.advanceMs(10000);
    run.advance();
    QCOMPARE(board.calls().size(), before);
    QVERIFY(!timer->isActive());

    run.release();
    QVERIFY(run.isHeld());
    QVERIFY(!timer->isActive());
    run.release();
    QVERIFY(!run.isHeld());
    QCOMPARE(run.nextDeadlineNs(), clock.monotonicNs() + kChaseWaitNs[0] + 1);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 51);
    // One release too many changes nothing.
    run.release();
    QVERIFY(!run.isHeld());
    QCOMPARE(board.calls().size(), before);
}

// A run aborted under a hold stays ended at the release; a run started under a
// hold makes its first frame and then waits for the release.
void tst_RouletteRun::holdOutlivesTheRun()
{
    Rig rig;
    rig.run->start();
    rig.step();
    rig.run->hold();
    rig.run->abort();
    rig.run->release();
    QVERIFY(!rig.run->isRunning());
    QCOMPARE(rig.run->nextDeadlineNs(), qint64{-1});

    rig.run->hold();
    rig.run->start();
    QVERIFY(rig.run->isRunning());
    QCOMPARE(rig.run->nextDeadlineNs(), qint64{-1});
    const qsizetype before = rig.board.calls().size();
    rig.clock.advanceMs(1000);
    rig.run->advance();
    QCOMPARE(rig.board.calls().size(), before);
    rig.run->release();
    QCOMPARE(rig.run->nextDeadlineNs(), rig.clock.monotonicNs() + kChaseWaitNs[0] + 1);
    rig.runToEnd();
    for (int box = 0; box < 3; ++box)
        QVERIFY(rig.board.result(box).startsWith(u' '));
}
