/*
 * Steps an animated draw through its states: a red marker chases round the discs, then for each of
 * three sets random discs flash, five drawn numbers are shown and a pause follows, and last the
 * lucky number appears. A step changes the board, sets a deadline with beginWait() and returns; a
 * timer wake-up calls advance(), which picks the next step by the state. State changes are queued
 * during the work, and emitPending() sends them as the last act of start() and advance(), since a
 * slot may delete the run.
 */
#include "predict/RouletteRun.h"

#include "base/Clock.h"
#include "base/RandomSource.h"
#include "predict/RouletteBoard.h"

#include <QPointer>
#include <algorithm>

namespace {

using Control = RouletteBoard::Control;

// The order in which a run locks and unlocks the controls.
constexpr std::array kLockOrder{Control::startButton,  Control::stopButton,   Control::settingsButton,
                                Control::weightGroup0, Control::weightGroup1, Control::weightGroup2,
                                Control::weightGroup3, Control::modeGroup};
constexpr std::array kUnlockOrder{Control::startButton,  Control::settingsButton, Control::stopButton,
                                  Control::weightGroup0, Control::weightGroup1,   Control::weightGroup2,
                                  Control::weightGroup3, Control::modeGroup};

// Further disc styles set at the start of a run.
constexpr FillStyle kRunFillStyle = FillStyle::Solid;
constexpr BorderStyle kRunBorderStyle = BorderStyle::Solid;


}  // namespace

// Board, clock and random source are kept by reference, so they must stay alive for as long as the
// run can still advance.
RouletteRun::RouletteRun(RouletteBoard& board, const Clock& clock, RandomSource& random,
                         std::function<ProfileTexts()> profile, Drive drive, QObject* parent)
    : QObject(parent),
      m_board(board),
      m_clock(clock),
      m_random(random),
      m_profile(std::move(profile)),
      m_drive(drive),
      m_timer(this),
      m_wake(this)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    // Both wake-ups lead to advance(). Whichever comes first does the work, and schedule() then
    // arms both anew for the next deadline, so the later one cannot repeat a step.
    connect(&m_timer, &QTimer::timeout, this, &RouletteRun::advance);
    connect(&m_wake, &NanosecondWake::timeout, this, &RouletteRun::advance);
}

RouletteRun::~RouletteRun()
{
    m_timer.stop();
    m_wake.stop();
}

void RouletteRun::start()
{
    if (isRunning())
        return;
    // A click left over from before is dropped here. The stop flag itself needs no reset, as
    // beginSet() overwrites it before anything tests it.
    m_pendingStop = false;
    m_shownSets = {};
    m_shownLucky = 0;
    setState(State::Prepare);
    prepare();
    setState(State::Chase);
    m_chaseWaitNs = kChaseFirstWaitNs;
    m_lap = 0;
    m_disc = 0;
    m_set = 1;
    m_cycle = 0;
    chaseVisit();
    schedule();
    emitPending();
}

void RouletteRun::stop()
{
    if (isRunning())
        m_pendingStop = true;
    else
        m_stopFlag = true;
}

// Writes the state directly instead of through setState(), so that no signal becomes owed. The
// hold count stays, because holders still alive will each call release() later.
void RouletteRun::abort()
{
    m_timer.stop();
    m_wake.stop();
    m_state = State::Idle;
    m_deadlineNs = -1;
    m_pendingStop = false;
    m_pendingStates.clear();
    m_pendingFinished = false;
}

void RouletteRun::hold()
{
    ++m_holds;
    m_timer.stop();
    m_wake.stop();
}

void RouletteRun::release()
{
    if (m_holds == 0)
        return;
    if (--m_holds > 0 || !isRunning())
        return;
    // The whole length runs again: a box opened 2 s into the 3 s pause is followed by another full
    // 3 s.
    beginWait(m_waitNs);
    schedule();
}

void RouletteRun::advance()
{
    // Each new wait counts from a fresh clock reading, so a late wake-up shifts the later steps
    // and is not caught up in a burst. The loop goes round again only when a step took longer than
    // the wait it began.
    while (isRunning() && !isHeld() && m_clock.monotonicNs() >= m_deadlineNs)
        resume();
    schedule();
    emitPending();
}

void RouletteRun::schedule()
{
    if (!isRunning()) {
        m_timer.stop();
        m_wake.stop();
        m_deadlineNs = -1;
        return;
    }
    if (isHeld()) {
        // release() starts the present wait again.
        m_timer.stop();
        m_wake.stop();
        return;
    }
    if (m_drive == Drive::Timer) {
        // The timer counts whole milliseconds; rounded up, it does not wake the run
        // before the deadline. Should either wake it early all the same, advance()
        // finds nothing due and sleeps again for the rest.
        const qint64 remainingNs = std::max<qint64>(0, m_deadlineNs - m_clock.monotonicNs());
        // A wait of 50 ms has 50,000,001 ns to go when it begins, because beginWait() adds one,
        // and becomes 51 ms here.
        m_timer.start(static_cast<int>((remainingNs + Clock::kNsPerMs - 1) / Clock::kNsPerMs));
        m_wake.start(remainingNs);
    }
}

void RouletteRun::setState(State s)
{
    m_state = s;
    m_pendingStates.append(s);
}

void RouletteRun::emitPending()
{
    const QPointer<RouletteRun> self(this);
    while (self && !m_pendingStates.isEmpty()) {
        // Taken off the queue before the emit, so a slot that calls start() or advance() goes on
        // with the rest of the queue and sends nothing twice. An abort() in a slot empties the
        // queue and ends the loop.
        const State s = m_pendingStates.takeFirst();
        emit stateChanged(s);
    }
    if (self && m_pendingFinished) {
        m_pendingFinished = false;
        emit finished();
    }
}

void RouletteRun::resume()
{
    switch (m_state) {
    case State::Chase:
        chaseVisitDone();
        break;
    case State::Flash:
        endFlashCycle();
        break;
    case State::Pause:
        endPause();
        break;
    case State::Idle:
    case State::Prepare:
    case State::Reveal:
    case State::ShowLucky:
        // No wait ends in these states: their work runs straight through.
        break;
    }
}

void RouletteRun::prepare()
{
    m_board.setLuckyText(QString::fromUtf16(RouletteBoard::kLuckyStartText));
    for (int box = 0; box < RouletteBoard::kResultBoxes; ++box)
        m_board.setResultText(box, RouletteBoard::resultStartText(box));

    // Read once per run, so all three sets use the weights and profile values found at the start.
    m_seedOffset = static_cast<float>(SeedOffset(m_board.weights(), m_profile()));

    lock();

    for (int disc = 0; disc < RouletteBoard::kDiscCount; ++disc) {
        m_board.setDiscStyles(disc, kRunFillStyle, kRunBorderStyle);
        m_board.setDiscFillColor(disc, RouletteBoard::kBlue);
        m_board.setDiscBorderColor(disc, RouletteBoard::kBlue);
    }
    setDisc(0, RouletteBoard::kRed);  // the chase marker
    m_board.showFrame();
}

// The border colour doubles as the marker's position. The next disc turns red before the present
// one turns blue; after disc 30 the marker wraps to disc 0.
void RouletteRun::chaseVisit()
{
    if (m_board.discBorderColor(m_disc) == RouletteBoard::kRed) {
        const int next = (m_disc + 1) % RouletteBoard::kDiscCount;
        setDisc(next, RouletteBoard::kRed);
        setDisc(m_disc, RouletteBoard::kBlue);
    }
    beginWait(m_chaseWaitNs);
    m_board.showFrame();
}

void RouletteRun::chaseVisitDone()
{
    if (++m_disc == RouletteBoard::kDiscCount) {
        m_disc = 0;
        // The laps wait 50, 30 and 10 ms per visit, 93 visits in all. The step after the third lap
        // leaves a negative value that no wait uses, since the chase ends there.
        m_chaseWaitNs -= kChaseWaitStepNs;
        if (++m_lap == kChaseLaps) {
            beginSet();
            return;
        }
    }
    chaseVisit();
}

void RouletteRun::beginSet()
{
    setState(State::Flash);
    lock();
    const bool automatic = m_board.isFullyAutomatic();
    // Fully automatic sets start with the flag up and are held only by the minimum time; otherwise
    // the flag starts down and a click must raise it.
    m_stopFlag = automatic;
    m_minFlashNs = automatic ? kAutoFlashNs : 0;
    m_flashStartNs = m_clock.monotonicNs();
    m_cycle = 0;
    beginFlashCycle();
}

void RouletteRun::beginFlashCycle()
{
    ++m_cycle;
    m_board.setControlEnabled(Control::stopButton, !m_board.isFullyAutomatic());
    // A click during cycle 4 is taken up here as cycle 5 begins, so the flashing ends after cycle
    // 5. A click during the pause likewise ends the next set's flashing after its first cycle.
    latchStop();
    m_random.Reseed(m_clock.SecondsOfDay());
    // The eight numbers may repeat, so fewer than eight discs can light up.
    for (int& number : m_flashNumbers)
        number = DrawNumber(m_random);
    for (int number : m_flashNumbers)
        setDisc(number - 1, RouletteBoard::kRed);
    beginWait(kFlashHoldNs);
    m_board.showFrame();
}

void RouletteRun::endFlashCycle()
{
    // The cleared discs go to the screen with the frame that follows at once (the
    // next cycle's, or the set's), before the next wait: no wait lies between the
    // two, so a frame of its own would show nothing more and cost one more flush.
    for (int number : m_flashNumbers)
        setDisc(number - 1, RouletteBoard::kBlue);
    // With punctual wake-ups an automatic set flashes for 60 cycles: 59 take about 2.95 s, and the
    // 60th ends just past 3 s.
    if (m_stopFlag && m_clock.monotonicNs() > m_flashStartNs + m_minFlashNs)
        reveal();
    else
        beginFlashCycle();
}

void RouletteRun::reveal()
{
    setState(State::Reveal);
    for (int disc = 0; disc < RouletteBoard::kDiscCount; ++disc)
        m_board.setDiscBorderColor(disc, RouletteBoard::kBlue);
    // Only this reseed adds the offset, so the weights affect the drawn set but not the flashing
    // numbers.
    m_random.Reseed(m_clock.SecondsOfDay() + m_seedOffset);
    // Uses up a further click made in the last cycle, which would otherwise stop the next set
    // early; beginSet() sets the flag afresh.
    latchStop();
    const LotoSet set = DrawDistinctFive(m_random);
    for (int number : set) {
        if (m_board.discBorderColor(number - 1) == RouletteBoard::kBlue)
            setDisc(number - 1, RouletteBoard::kRed);
    }
    const int box = m_set - 1;
    m_shownSets.at(static_cast<std::size_t>(box)) = set;
    m_board.setResultText(box, FormatSet(set));
    m_board.repaintResult(box);

    setState(State::Pause);
    beginWait(kPauseNs);
    m_board.showFrame();
}

void RouletteRun::endPause()
{
    // After sets 1 and 2 beginSet() locks the controls again at once; after set 3 they stay
    // unlocked.
    unlock();
    if (m_set < kSets) {
        ++m_set;
        beginSet();
    } else {
        showLucky();
    }
}

void RouletteRun::showLucky()
{
    setState(State::ShowLucky);
    const LuckyResult lucky = LuckyNumber(m_random, m_clock);
    m_shownLucky = lucky.number;
    m_board.setLuckyText(lucky.text);
    // A click still waiting is handled once the run is over, as a queued one would be.
    latchStop();
    setState(State::Idle);
    m_deadlineNs = -1;
    m_pendingFinished = true;
}

// This disables the stop button too, so it stays off through the chase until beginFlashCycle()
// enables it for a run that is not fully automatic.
void RouletteRun::lock()
{
    for (Control control : kLockOrder)
        m_board.setControlEnabled(control, false);
}

void RouletteRun::unlock()
{
    for (Control control : kUnlockOrder)
        m_board.setControlEnabled(control, true);
}

void RouletteRun::latchStop()
{
    if (m_pendingStop) {
        m_stopFlag = true;
        m_pendingStop = false;
    }
}

void RouletteRun::beginWait(qint64 lengthNs)
{
    // Due at the first reading strictly past start + length.
    m_waitNs = lengthNs;
    m_deadlineNs = m_clock.monotonicNs() + lengthNs + 1;
}

void RouletteRun::setDisc(int disc, quint32 color)
{
    m_board.setDiscBorderColor(disc, color);
    m_board.repaintDisc(disc);
}
