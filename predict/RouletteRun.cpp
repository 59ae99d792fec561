#include "predict/RouletteRun.h"

#include "base/Clock.h"
#include "base/RandomSource.h"
#include "predict/RouletteBoard.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

using Control = RouletteBoard::Control;

// The order in which a run locks and unlocks the controls.
constexpr std::array kLockOrder{Control::comStart, Control::comStop, Control::comSet,
                                Control::frWeit0,  Control::frWeit1, Control::frWeit2,
                                Control::frWeit3,  Control::Frame1};
constexpr std::array kUnlockOrder{Control::comStart, Control::comSet,  Control::comStop,
                                  Control::frWeit0,  Control::frWeit1, Control::frWeit2,
                                  Control::frWeit3,  Control::Frame1};

constexpr char16_t kLuckyAtStart[] = u"00";
constexpr std::array<const char16_t*, RouletteBoard::kResultBoxes> kResultAtStart{
    u"LOTO Number 1", u"LOTO Number 2", u"LOTO Number 3"};

// Further disc styles set at the start of a run: solid fill, solid border.
constexpr int kRunFillStyle = 0;
constexpr int kRunBorderStyle = 1;

constexpr qint64 kMsPerSecond = 1000;

qint64 ToMs(float seconds)
{
    return std::llround(static_cast<double>(seconds) * static_cast<double>(kMsPerSecond));
}

}  // namespace

RouletteRun::RouletteRun(RouletteBoard& board, const Clock& clock, RandomSource& random,
                         std::function<ProfileTexts()> profile, Drive drive, QObject* parent)
    : QObject(parent),
      m_board(board),
      m_clock(clock),
      m_random(random),
      m_profile(std::move(profile)),
      m_drive(drive),
      m_timer(this)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RouletteRun::Advance);
}

RouletteRun::~RouletteRun()
{
    m_timer.stop();
}

void RouletteRun::Start()
{
    if (isRunning())
        return;
    m_pendingStop = false;
    SetState(State::Prepare);
    Prepare();
    SetState(State::Chase);
    m_chaseWait = kChaseFirstWait;
    m_lap = 0;
    m_disc = 0;
    m_set = 1;
    m_cycle = 0;
    ChaseVisit();
    Schedule();
    EmitPending();
}

void RouletteRun::Stop()
{
    if (isRunning())
        m_pendingStop = true;
    else
        m_stopFlag = true;
}

void RouletteRun::Abort()
{
    m_timer.stop();
    m_state = State::Idle;
    m_deadlineMs = -1;
    m_pendingStop = false;
    m_pendingStates.clear();
    m_pendingFinished = false;
}

void RouletteRun::Advance()
{
    while (isRunning() && m_clock.MonotonicMs() >= m_deadlineMs)
        Resume();
    Schedule();
    EmitPending();
}

void RouletteRun::Schedule()
{
    if (!isRunning()) {
        m_timer.stop();
        m_deadlineMs = -1;
        return;
    }
    if (m_drive == Drive::Timer) {
        const qint64 remaining = std::max<qint64>(0, m_deadlineMs - m_clock.MonotonicMs());
        m_timer.start(static_cast<int>(remaining));
    }
}

void RouletteRun::SetState(State s)
{
    m_state = s;
    m_pendingStates.append(s);
}

void RouletteRun::EmitPending()
{
    const QPointer<RouletteRun> self(this);
    while (self && !m_pendingStates.isEmpty()) {
        const State s = m_pendingStates.takeFirst();
        emit stateChanged(s);
    }
    if (self && m_pendingFinished) {
        m_pendingFinished = false;
        emit finished();
    }
}

void RouletteRun::Resume()
{
    switch (m_state) {
    case State::Chase:
        ChaseVisitDone();
        break;
    case State::Flash:
        EndFlashCycle();
        break;
    case State::Pause:
        EndPause();
        break;
    case State::Idle:
    case State::Prepare:
    case State::Reveal:
    case State::ShowLucky:
        // No wait ends in these states: their work runs straight through.
        break;
    }
}

void RouletteRun::Prepare()
{
    m_board.SetLuckyText(QString::fromUtf16(kLuckyAtStart));
    for (int box = 0; box < RouletteBoard::kResultBoxes; ++box)
        m_board.SetResultText(box, QString::fromUtf16(kResultAtStart[static_cast<std::size_t>(box)]));

    m_seedOffset = static_cast<float>(SeedOffset(m_board.Weights(), m_profile()));

    Lock();

    for (int disc = 0; disc < RouletteBoard::kDiscCount; ++disc) {
        m_board.SetDiscStyles(disc, kRunFillStyle, kRunBorderStyle);
        m_board.SetDiscFillColor(disc, RouletteBoard::kBlue);
        m_board.SetDiscBorderColor(disc, RouletteBoard::kBlue);
    }
    SetDisc(0, RouletteBoard::kRed);  // the chase marker
}

void RouletteRun::ChaseVisit()
{
    if (m_board.DiscBorderColor(m_disc) == RouletteBoard::kRed) {
        const int next = (m_disc + 1) % RouletteBoard::kDiscCount;
        SetDisc(next, RouletteBoard::kRed);
        SetDisc(m_disc, RouletteBoard::kBlue);
    }
    BeginWait(m_chaseWait);
}

void RouletteRun::ChaseVisitDone()
{
    if (++m_disc == RouletteBoard::kDiscCount) {
        m_disc = 0;
        m_chaseWait -= kChaseWaitStep;
        if (++m_lap == kChaseLaps) {
            BeginSet();
            return;
        }
    }
    ChaseVisit();
}

void RouletteRun::BeginSet()
{
    SetState(State::Flash);
    Lock();
    const bool automatic = m_board.FullyAutomatic();
    m_stopFlag = automatic;
    m_minFlashSeconds = automatic ? kAutoFlashSeconds : 0;
    m_flashStartMs = m_clock.MonotonicMs();
    m_cycle = 0;
    BeginFlashCycle();
}

void RouletteRun::BeginFlashCycle()
{
    ++m_cycle;
    m_board.SetControlEnabled(Control::comStop, !m_board.FullyAutomatic());
    LatchStop();
    m_random.Reseed(m_clock.SecondsOfDay());
    for (int& number : m_flashNumbers)
        number = DrawNumber(m_random);
    for (int number : m_flashNumbers)
        SetDisc(number - 1, RouletteBoard::kRed);
    BeginWait(kFlashHold);
}

void RouletteRun::EndFlashCycle()
{
    for (int number : m_flashNumbers)
        SetDisc(number - 1, RouletteBoard::kBlue);
    const qint64 phaseEndMs = m_flashStartMs + m_minFlashSeconds * kMsPerSecond;
    if (m_stopFlag && m_clock.MonotonicMs() > phaseEndMs)
        Reveal();
    else
        BeginFlashCycle();
}

void RouletteRun::Reveal()
{
    SetState(State::Reveal);
    for (int disc = 0; disc < RouletteBoard::kDiscCount; ++disc)
        m_board.SetDiscBorderColor(disc, RouletteBoard::kBlue);
    m_random.Reseed(m_clock.SecondsOfDay() + m_seedOffset);
    LatchStop();
    const LotoSet set = DrawDistinctFive(m_random);
    for (int number : set) {
        if (m_board.DiscBorderColor(number - 1) == RouletteBoard::kBlue)
            SetDisc(number - 1, RouletteBoard::kRed);
    }
    const int box = m_set - 1;
    m_board.SetResultText(box, FormatSet(set));
    m_board.RepaintResult(box);

    SetState(State::Pause);
    BeginWait(kPauseSeconds);
}

void RouletteRun::EndPause()
{
    Unlock();
    if (m_set < kSets) {
        ++m_set;
        BeginSet();
    } else {
        ShowLucky();
    }
}

void RouletteRun::ShowLucky()
{
    SetState(State::ShowLucky);
    m_board.SetLuckyText(LuckyNumber(m_random, m_clock).text);
    // A click still waiting is handled once the run is over, as a queued one would be.
    LatchStop();
    SetState(State::Idle);
    m_deadlineMs = -1;
    m_pendingFinished = true;
}

void RouletteRun::Lock()
{
    for (Control control : kLockOrder)
        m_board.SetControlEnabled(control, false);
}

void RouletteRun::Unlock()
{
    for (Control control : kUnlockOrder)
        m_board.SetControlEnabled(control, true);
}

void RouletteRun::LatchStop()
{
    if (m_pendingStop) {
        m_stopFlag = true;
        m_pendingStop = false;
    }
}

void RouletteRun::BeginWait(float seconds)
{
    // Due at the first whole-millisecond reading strictly past start + length.
    m_deadlineMs = m_clock.MonotonicMs() + ToMs(seconds) + 1;
}

void RouletteRun::SetDisc(int disc, quint32 color)
{
    m_board.SetDiscBorderColor(disc, color);
    m_board.RepaintDisc(disc);
}
