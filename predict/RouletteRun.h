#pragma once

#include "predict/DrawEngine.h"
#include "profile/ProfileTexts.h"

#include <QObject>
#include <QTimer>
#include <QtGlobal>
#include <functional>

class Clock;
class RandomSource;
class RouletteBoard;

// The animated draw that a Start press runs, as a state machine advanced by a
// timer, so the event loop keeps running between its steps. It never waits by
// spinning and never processes events itself.
class RouletteRun : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Prepare, Chase, Flash, Reveal, Pause, ShowLucky };
    Q_ENUM(State)

    // How the run is advanced: by its own timer, or by hand (tests call Advance()).
    enum class Drive { Timer, Manual };

    static constexpr float kChaseFirstWait = 0.05f;  // seconds per visit, lap 1
    static constexpr float kChaseWaitStep = 0.02f;   // less per lap
    static constexpr int kChaseLaps = 3;
    static constexpr float kFlashHold = 0.05f;
    static constexpr int kFlashNumbers = 8;
    static constexpr int kAutoFlashSeconds = 3;
    static constexpr float kPauseSeconds = 3.0f;
    static constexpr int kSets = 3;

    // `profile` is read at each Start (the working profile values).
    RouletteRun(RouletteBoard& board, const Clock& clock, RandomSource& random,
                std::function<ProfileTexts()> profile, Drive drive = Drive::Timer,
                QObject* parent = nullptr);
    ~RouletteRun() override;

    State state() const { return m_state; }
    bool isRunning() const { return m_state != State::Idle; }
    bool stopFlag() const { return m_stopFlag; }

    // Click of comStart. Ignored while a run is active.
    void Start();
    // Click of comStop: sets Stop_Flag. During a run the click takes effect at the
    // run's next event point, as if it had been queued until then.
    void Stop();
    // Ends a run at once (window closing); the board is not touched any more.
    void Abort();

    // Monotonic time (ms) at which the run next has work to do; -1 when idle.
    qint64 nextDeadlineMs() const { return m_deadlineMs; }
    // Does all the work that is due at the clock's present reading.
    void Advance();

signals:
    void stateChanged(RouletteRun::State state);
    void finished();

private:
    void Schedule();
    void SetState(State s);

    RouletteBoard& m_board;
    const Clock& m_clock;
    RandomSource& m_random;
    std::function<ProfileTexts()> m_profile;
    Drive m_drive = Drive::Timer;
    QTimer m_timer;
    State m_state = State::Idle;
    bool m_stopFlag = false;
    bool m_pendingStop = false;
    qint64 m_deadlineMs = -1;
    // Further run values (step wait, lap, disc, set number, readings, numbers)
    // are private details of the implementation.
};
