#pragma once

#include "base/Clock.h"
#include "base/NanosecondWake.h"
#include "predict/DrawEngine.h"
#include "profile/ProfileTexts.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <QtGlobal>
#include <array>
#include <functional>

class RandomSource;
class RouletteBoard;

// The animated draw that a Start press runs, as a state machine advanced by a
// timer, so the event loop keeps running between its steps. It never waits by
// spinning and never processes events itself.
//
// Every wait ends at the first monotonic reading strictly greater than its start
// plus its length, so midnight and changes of the wall clock neither stretch nor
// cut it; the wall reading (seconds of the day) is used only to reseed. A wait
// starts as soon as the changes it follows are made: the frame that shows them is
// drawn inside the wait, not before it, so drawing adds nothing to the run.
//
// Each step asks the board for one frame: the discs (and result box) that the
// step repaints are drawn together, at once, before the step's wait.
//
// Stop clicks made during a run are held until the run's next event point (the
// start of a flash cycle, or just before a set is drawn) and only then set
// Stop_Flag, as if they had waited in the event queue until that point.
//
// A message box that a menu command opens holds the run (hold(), release(); see
// RunHold) until it closes: no disc changes and no wait runs out behind the box.
// When the last hold is released, the wait that the box interrupted starts again,
// whole, from a new clock reading, as the wait after an event point would. The
// minimum flash time still counts from the phase's start, box time included, so a
// fully automatic phase that has passed it ends at its next end test.
//
// Signals are emitted after the work of a step is done, in order, so a slot may
// abort or delete the run safely.
class RouletteRun : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Prepare, Chase, Flash, Reveal, Pause, ShowLucky };
    Q_ENUM(State)

    // How the run is advanced: by its own timer, or by hand (tests call advance()).
    enum class Drive { Timer, Manual };

    // Lengths of the waits, exact in nanoseconds: 0.05 - 0.02 in single precision
    // would be a few nanoseconds off.
    static constexpr qint64 kChaseFirstWaitNs = 50 * Clock::kNsPerMs;  // per visit, lap 1
    static constexpr qint64 kChaseWaitStepNs = 20 * Clock::kNsPerMs;   // less per lap
    static constexpr int kChaseLaps = 3;
    static constexpr qint64 kFlashHoldNs = 50 * Clock::kNsPerMs;
    static constexpr int kFlashNumbers = 8;
    static constexpr qint64 kAutoFlashNs = 3 * Clock::kNsPerSecond;  // minimum flash time, fully automatic
    static constexpr qint64 kPauseNs = 3 * Clock::kNsPerSecond;
    static constexpr int kSets = 3;

    // `profile` is read at each start (the working profile values).
    RouletteRun(RouletteBoard& board, const Clock& clock, RandomSource& random,
                std::function<ProfileTexts()> profile, Drive drive = Drive::Timer,
                QObject* parent = nullptr);
    ~RouletteRun() override;

    State state() const { return m_state; }
    bool isRunning() const { return m_state != State::Idle; }
    bool isStopFlagSet() const { return m_stopFlag; }
    // Set number k (1 to 3) of the current or last set, and how many flash cycles
    // that set's flash phase has begun.
    int currentSet() const { return m_set; }
    int flashCycle() const { return m_cycle; }
    // What the last run showed: the sets in the order shown (those not yet shown
    // are all 0) and the lucky number (0 until shown). A run that finished showed all.
    const std::array<LotoSet, kSets>& shownSets() const { return m_shownSets; }
    int shownLuckyNumber() const { return m_shownLucky; }

    // Click of comStart. Ignored while a run is active.
    void start();
    // Click of comStop: sets Stop_Flag. During a run the click takes effect at the
    // run's next event point, as if it had been queued until then.
    void stop();
    // Ends a run at once (window closing); the board is not touched any more and
    // no signal is emitted.
    void abort();

    // Holds nest; each hold() is matched by one release(). A run started while
    // held waits for the release too. Abort and destruction need no release.
    void hold();
    void release();
    bool isHeld() const { return m_holds > 0; }

    // Monotonic time (ns) at which the run next has work to do: the first reading
    // past the end of the present wait; -1 when idle or held.
    qint64 nextDeadlineNs() const { return isHeld() ? -1 : m_deadlineNs; }
    // Does all the work that is due at the clock's present reading.
    void advance();

signals:
    void stateChanged(RouletteRun::State state);
    void finished();

private:
    void schedule();
    void setState(State s);
    void emitPending();

    // Work up to the next wait; each ends by starting a wait or ending the run.
    void resume();
    void prepare();
    void chaseVisit();
    void chaseVisitDone();
    void beginSet();
    void beginFlashCycle();
    void endFlashCycle();
    void reveal();
    void endPause();
    void showLucky();

    void lock();
    void unlock();
    void latchStop();
    void beginWait(qint64 lengthNs);
    void setDisc(int disc, quint32 color);

    RouletteBoard& m_board;
    const Clock& m_clock;
    RandomSource& m_random;
    std::function<ProfileTexts()> m_profile;
    Drive m_drive = Drive::Timer;
    // The timer wakes the run within a millisecond after a deadline; where the
    // system allows, the wake-up wakes it at the deadline itself, so that neither
    // the rounding nor the drawing of a frame lengthens a wait.
    QTimer m_timer;
    NanosecondWake m_wake;
    State m_state = State::Idle;
    bool m_stopFlag = false;
    bool m_pendingStop = false;
    qint64 m_deadlineNs = -1;
    qint64 m_waitNs = 0;  // length of the present wait
    int m_holds = 0;

    // Values of one run.
    float m_seedOffset = 0.0f;
    qint64 m_chaseWaitNs = kChaseFirstWaitNs;
    int m_lap = 0;
    int m_disc = 0;
    int m_set = 1;
    int m_cycle = 0;
    qint64 m_minFlashNs = 0;    // h
    qint64 m_flashStartNs = 0;  // t0
    std::array<int, kFlashNumbers> m_flashNumbers{};
    std::array<LotoSet, kSets> m_shownSets{};
    int m_shownLucky = 0;

    // Signals owed for the work done in the current call.
    QList<State> m_pendingStates;
    bool m_pendingFinished = false;
};
