/*
 * Tallies how the kept runs fared against one draw and words the result in Japanese. of() pages
 * through the store, lets PrizeRule pick the draw that decides each run, and counts the sets by
 * tier. text() then works from those counts alone, without the store.
 */
#include "ui/widgets/CheckSummary.h"

#include "ui/widgets/DrawListModel.h"

#include <QStringList>

CheckSummary CheckSummary::of(HistoryStore& store, const Draw& draw, const QList<Draw>& draws)
{
    CheckSummary summary;
    summary.draw = draw;
    QDate before;  // the latest draw date before this one; runs on or before it are decided by others
    for (const Draw& d : draws) {
        if (d.date < draw.date && (!before.isValid() || d.date > before))
            before = d.date;
    }
    const int total = store.runCount();
    for (int offset = 0; offset < total; offset += kPageRows) {
        const QList<KeptRun> page = store.fetchRuns(offset, kPageRows);
        for (const KeptRun& run : page) {
            const QDate day = run.when.date();
            // Relies on newest-first order: for draws on the 1st and 8th, checking the 8th stops
            // at a run of the 1st. Without an earlier draw, the scan goes on to the oldest run.
            if (before.isValid() && day <= before)
                return summary;
            const RunCheck check = PrizeRule::check(run, PrizeRule::drawFor(run, draws));
            // A newer run may belong to a later draw, so it is skipped and the scan continues.
            if (!check.draw || check.draw->id != draw.id || check.draw->date != draw.date)
                continue;
            ++summary.runs;
            for (const SetCheck& set : check.sets)
                ++summary.setsByTier.at(static_cast<std::size_t>(set.tier));
        }
        // A short page is the last one, even if the count taken earlier promised more.
        if (page.size() < kPageRows)
            break;
    }
    return summary;
}

QString CheckSummary::text() const
{
    const QString head = QStringLiteral(u"%1 の抽選（%2）").arg(DrawListModel::dateText(draw.date), draw.numbersText());
    if (runs == 0)
        return head + QStringLiteral(u"：照合する予想はありません");
    QStringList tiers;
    for (const PrizeTier tier : {PrizeTier::First, PrizeTier::Second, PrizeTier::Third, PrizeTier::Fourth})
        tiers << PrizeRule::tierText(tier) + u' ' + QString::number(setsByTier.at(static_cast<std::size_t>(tier))) + QStringLiteral(u"組");
    tiers << QStringLiteral(u"当選なし ") + QString::number(setsByTier.at(static_cast<std::size_t>(PrizeTier::None))) + QStringLiteral(u"組");
    return head + QStringLiteral(u"：予想 %1 回（%2 組）を照合、").arg(runs).arg(runs * kSetsPerRun) + tiers.join(u'、');
}
