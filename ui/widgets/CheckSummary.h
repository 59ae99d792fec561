#pragma once

#include "history/Draw.h"
#include "history/HistoryStore.h"
#include "history/PrizeTier.h"

#include <QString>
#include <array>

// What checking one draw found: the kept runs it decides (those of its date and of
// the days since the draw before it) and how many of their sets won each tier.
struct CheckSummary {
    static constexpr int kPageRows = 1000;

    Draw draw;
    int runs = 0;
    std::array<int, 5> setsByTier{};  // by PrizeTier: None, First ... Fourth

    // Reads the runs the draw decides from the store, newest first, stopping at the
    // first run older than the draw before it.
    static CheckSummary of(HistoryStore& store, const Draw& draw, const QList<Draw>& draws);

    // The outcome as the window shows and a reader hears it.
    QString text() const;
};
