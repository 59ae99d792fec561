#pragma once

#include "history/Draw.h"
#include "history/KeptRun.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

// The prize tiers of a five-of-31 lottery with one bonus number.
enum class PrizeTier {
    None,    // fewer than three winning numbers
    First,   // １等: all five winning numbers
    Second,  // ２等: four winning numbers and the bonus
    Third,   // ３等: four winning numbers
    Fourth,  // ４等: three winning numbers
};

// One set checked against one draw.
struct SetCheck {
    int matches = 0;             // how many of the set's numbers are winning numbers
    bool bonusMatched = false;   // whether the set holds the bonus number
    PrizeTier tier = PrizeTier::None;
    std::array<bool, kSetSize> matched{};  // per position of the set: a winning number
    std::array<bool, kSetSize> isBonus{};  // per position of the set: the bonus number

    bool operator==(const SetCheck&) const = default;
};

// A run's three sets checked against the draw that decides them; no draw: unchecked.
struct RunCheck {
    std::optional<Draw> draw;  // the draw the run was checked against
    std::array<SetCheck, kSetsPerRun> sets{};

    bool isChecked() const { return draw.has_value(); }
    // The best tier of the three sets; None when unchecked.
    PrizeTier bestTier() const;
    // The 照合 column's text: "未照合" unchecked, else per set its tier, e.g.
    // "１等／２個／０個" (a set without a prize shows how many of its numbers win).
    QString text() const;
};

// The tier rule.
class PrizeRule {
public:
    static constexpr int kFirstMatches = 5;
    static constexpr int kSecondMatches = 4;  // and the bonus
    static constexpr int kThirdMatches = 4;
    static constexpr int kFourthMatches = 3;

    static SetCheck check(const LotoSet& set, const Draw& draw);
    static RunCheck check(const KeptRun& run, const std::optional<Draw>& draw);

    // The draw that decides a run: of `draws`, the one with the earliest date on or
    // after the run's date (the earliest entered among draws of one date); none when
    // no draw is that late yet.
    static std::optional<Draw> drawFor(const KeptRun& run, const QList<Draw>& draws);

    // "１等" to "４等"; "なし" for None.
    static QString tierText(PrizeTier tier);
};
