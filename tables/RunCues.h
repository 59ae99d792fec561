#pragma once

#include <QString>

// The words a screen reader hears for the phases of a roulette run, where a sighted
// user sees the discs: short, so that they end before the next phase begins.
namespace RunCues {

enum class Mode { FullyAutomatic, Manual };

// The run has started: "全自動で開始" or "手動で開始".
QString started(Mode mode);
// A manual flash phase has begun and waits for Stop: "２組　ストップ待ち" for set 2.
QString awaitingStop(int set);
// Stop was pressed while no flash ran; it ends the next set's flash at once.
QString stopQueued();
// Said after the lucky number, in the same announcement: the run is over.
QString ended();

}  // namespace RunCues
