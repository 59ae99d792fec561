#include "predict/RouletteRun.h"

#include "app/Clock.h"
#include "app/RandomSource.h"
#include "predict/RouletteBoard.h"

#include <QPointer>
#include <algorithm>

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
    m_chaseWaitNs = kChaseFirstWaitNs;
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
    m_deadlineNs = -1;
    m_pendingStop = false;
    m_pendingStates.clear();
    m_pendingFinished = false;
}

void RouletteRun::Advance()
{
    while (isRunning() && m_clock.MonotonicNs() >= m_deadlineNs)
        Resume();
    Schedule();
    EmitPending();
}

void RouletteRun::Schedule()
{
    if (!isRunning()) {
        m_timer.stop();
        m_deadlineNs = -1;
        return;
    }
    if (m_drive == Drive::Timer) {
        // The timer counts whole milliseconds; rounded up, it does not wake the run
        // before the deadline. Should it all the same, Advance() finds nothing due
        // and sleeps again for the rest.
        const qint64 remainingNs = std::max<qint64>(0, m_deadlineNs - m_clock.MonotonicNs());
        m_timer.start(static_cast<int>((remainingNs + Clock::kNsPerMs - 1) / Clock::kNsPerMs));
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
    m_board.ShowFrame();
}

void RouletteRun::ChaseVisit()
{
    if (m_board.DiscBorderColor(m_disc) == RouletteBoard::kRed) {
        const int next = (m_disc + 1) % RouletteBoard::kDiscCount;
        SetDisc(next, RouletteBoard::kRed);
        SetDisc(m_disc, RouletteBoard::kBlue);
    }
    BeginWait(m_chaseWaitNs);
    m_board.ShowFrame();
}

void RouletteRun::ChaseVisitDone()
{
    if (++m_disc == RouletteBoard::kDiscCount) {
        m_disc = 0;
        m_chaseWaitNs -= kChaseWaitStepNs;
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
    m_minFlashNs = automatic ? kAutoFlashNs : 0;
    m_flashStartNs = m_clock.MonotonicNs();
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
    BeginWait(kFlashHoldNs);
    m_board.ShowFrame();
}

void RouletteRun::EndFlashCycle()
{
    for (int number : m_flashNumbers)
        SetDisc(number - 1, RouletteBoard::kBlue);
    m_board.ShowFrame();
    if (m_stopFlag && m_clock.MonotonicNs() > m_flashStartNs + m_minFlashNs)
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
    BeginWait(kPauseNs);
    m_board.ShowFrame();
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
    m_deadlineNs = -1;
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

void RouletteRun::BeginWait(qint64 lengthNs)
{
    // Due at the first reading strictly past start + length.
    m_deadlineNs = m_clock.MonotonicNs() + lengthNs + 1;
}

void RouletteRun::SetDisc(int disc, quint32 color)
{
    m_board.SetDiscBorderColor(disc, color);
    m_board.RepaintDisc(disc);
}
