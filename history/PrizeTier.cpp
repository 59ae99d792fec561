/*
 * Works out what a kept run won and puts it in words. drawFor picks the deciding draw, the run
 * overload of check compares each set with it, and bestTier and text read the resulting RunCheck.
 * No state is kept between calls.
 */
#include "history/PrizeTier.h"

#include <QStringList>
#include <algorithm>

PrizeTier RunCheck::bestTier() const
{
    // The enum runs from no prize up to ４等; a better tier is a smaller number but None.
    PrizeTier best = PrizeTier::None;
    if (!isChecked())
        return best;
    for (const SetCheck& set : sets) {
        if (set.tier == PrizeTier::None)
            continue;
        // None is 0, so no tier compares below it and the first prize found needs its own test.
        // Tiers 4, 0, 2 give 4, then 2.
        if (best == PrizeTier::None || set.tier < best)
            best = set.tier;
    }
    return best;
}

QString RunCheck::text() const
{
    if (!isChecked())
        return QStringLiteral(u"未照合");
    QStringList parts;
    // One full-width digit is enough: check() gives three or more matches a tier, so only 0 to 2
    // get here.
    for (const SetCheck& set : sets)
        parts << (set.tier == PrizeTier::None ? QString(QChar(u'０' + set.matches)) + QStringLiteral(u"個")
                                              : PrizeRule::tierText(set.tier));
    return parts.join(u'／');
}

SetCheck PrizeRule::check(const LotoSet& set, const Draw& draw)
{
    SetCheck result;
    for (std::size_t i = 0; i < set.size(); ++i) {
        // Counted per position, so a number repeated in the set would count twice.
        result.matched[i] = std::find(draw.winning.begin(), draw.winning.end(), set[i]) != draw.winning.end();
        result.isBonus[i] = set[i] == draw.bonus;
        if (result.matched[i])
            ++result.matches;
        if (result.isBonus[i])
            result.bonusMatched = true;
    }
    // Second must be tested before Third, as both need four matches. The bonus changes nothing
    // else: three matches with it stay Fourth.
    if (result.matches == kFirstMatches)
        result.tier = PrizeTier::First;
    else if (result.matches == kSecondMatches && result.bonusMatched)
        result.tier = PrizeTier::Second;
    else if (result.matches == kThirdMatches)
        result.tier = PrizeTier::Third;
    else if (result.matches == kFourthMatches)
        result.tier = PrizeTier::Fourth;
    return result;
}

RunCheck PrizeRule::check(const KeptRun& run, const std::optional<Draw>& draw)
{
    RunCheck result;
    result.draw = draw;
    if (draw) {
        // Without a draw the sets keep their defaults, which look like no prize; only isChecked()
        // tells the two apart.
        for (std::size_t k = 0; k < run.sets.size(); ++k)
            result.sets[k] = check(run.sets[k], *draw);
    }
    return result;
}

std::optional<Draw> PrizeRule::drawFor(const KeptRun& run, const QList<Draw>& draws)
{
    const QDate runDate = run.when.date();
    std::optional<Draw> found;
    for (const Draw& draw : draws) {
        // Only dates count, so a draw on the run's own day qualifies whatever the run's time.
        if (!draw.date.isValid() || draw.date < runDate)
            continue;
        // The whole list is scanned, so its order does not matter; the lower id wins a shared
        // date.
        if (!found || draw.date < found->date || (draw.date == found->date && draw.id < found->id))
            found = draw;
    }
    return found;
}

QString PrizeRule::tierText(PrizeTier tier)
{
    switch (tier) {
    case PrizeTier::First:
        return QStringLiteral(u"１等");
    case PrizeTier::Second:
        return QStringLiteral(u"２等");
    case PrizeTier::Third:
        return QStringLiteral(u"３等");
    case PrizeTier::Fourth:
        return QStringLiteral(u"４等");
    case PrizeTier::None:
        break;
    }
    return QStringLiteral(u"なし");
}
