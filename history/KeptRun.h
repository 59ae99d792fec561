#pragma once

#include "predict/DrawEngine.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <array>

inline constexpr int kSetsPerRun = 3;

using RunSets = std::array<LotoSet, kSetsPerRun>;  // in the order the run showed them

// How the run was driven: the main window's mode options.
enum class RunMode {
    FullyAutomatic,  // 全自動
    Manual,          // 手　動
};

// One finished run as the history keeps it: what the main window showed when the
// lucky number appeared.
struct KeptRun {
    qint64 id = 0;      // the store's key; 0 before the run is kept
    QDateTime when;     // local date and time the run ended, to the second
    RunMode mode = RunMode::FullyAutomatic;
    WeightChoices weights{};  // option 0..2 of each of the four weight groups
    RunSets sets{};
    int luckyNumber = 0;  // 1..31

    // The mode option's own text: "全自動" or "手　動".
    static QString modeText(RunMode mode);
    // A set as its result box shows it (FormatSet).
    static QString setText(const LotoSet& set);

    bool operator==(const KeptRun&) const = default;
};
