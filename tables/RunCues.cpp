/*
 * Builds the spoken phrases from fixed UTF-16 texts; only the wait for Stop is assembled from
 * parts, its set number formatted by EraTable.
 */
#include "tables/RunCues.h"

#include "tables/EraTable.h"

namespace {
constexpr char16_t kStartedAutomatic[] = u"全自動で開始";
constexpr char16_t kStartedManual[] = u"手動で開始";
constexpr char16_t kSetSuffix[] = u"組";
constexpr char16_t kAwaitingStop[] = u"ストップ待ち";
constexpr char16_t kStopQueued[] = u"ストップを予約しました";
constexpr char16_t kEnded[] = u"抽選終了";
constexpr char16_t kGap = u'\u3000';
}  // namespace

namespace RunCues {

QString started(Mode mode)
{
    // Any mode but FullyAutomatic gets the manual wording, so a new enumerator would be announced
    // as manual.
    return QString::fromUtf16(mode == Mode::FullyAutomatic ? kStartedAutomatic : kStartedManual);
}

QString awaitingStop(int set)
{
    return EraTable::fullWidthNumber(set) + QString::fromUtf16(kSetSuffix) + kGap + QString::fromUtf16(kAwaitingStop);
}

QString stopQueued() { return QString::fromUtf16(kStopQueued); }

QString ended() { return QString::fromUtf16(kEnded); }

}  // namespace RunCues
