#include "predict/RouletteRun.h"
// STUB
RouletteRun::RouletteRun(RouletteBoard& board, const Clock& clock, RandomSource& random,
                         std::function<ProfileTexts()> profile, Drive drive, QObject* parent)
    : QObject(parent), m_board(board), m_clock(clock), m_random(random), m_profile(std::move(profile)), m_drive(drive)
{
}
RouletteRun::~RouletteRun() = default;
void RouletteRun::Start() {}
void RouletteRun::Stop() { m_stopFlag = true; }
void RouletteRun::Abort() {}
void RouletteRun::Advance() {}
void RouletteRun::Schedule() {}
void RouletteRun::SetState(State s) { m_state = s; }
