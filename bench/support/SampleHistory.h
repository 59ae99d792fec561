#pragma once

// The made-up history both history benchmarks fill their stores with: run i and draw i,
// the same every time, spread over the years one week apart, so that every run has a
// draw on or after its date and the number counts cover all 31 numbers.

#include "history/Draw.h"
#include "history/KeptRun.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

inline KeptRun sampleRun(int i)
{
    KeptRun run;
    run.when = QDateTime(QDate(2000, 1, 1).addDays(i / 7), QTime(8 + i % 12, i % 60, (i * 7) % 60));
    run.mode = i % 3 == 0 ? RunMode::Manual : RunMode::FullyAutomatic;
    run.weights = {i % 3, (i / 3) % 3, (i / 9) % 3, (i / 27) % 3};
    for (int k = 0; k < kSetsPerRun; ++k) {
        LotoSet set{};
        for (int n = 0; n < kSetSize; ++n)
            set[static_cast<std::size_t>(n)] = 1 + (i * 7 + k * 11 + n * 6) % 31;
        run.sets[static_cast<std::size_t>(k)] = set;
    }
    run.luckyNumber = 1 + (i * 13) % 31;
    return run;
}

inline Draw sampleDraw(int i)
{
    Draw draw;
    draw.date = QDate(2000, 1, 6).addDays(7 * i);
    for (int n = 0; n < kSetSize; ++n)
        draw.winning[static_cast<std::size_t>(n)] = 1 + (i * 5 + n * 6) % 31;
    draw.bonus = 1 + (i * 5 + 30) % 31;
    return draw;
}
