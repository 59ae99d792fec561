#pragma once

#include "FakeClock.h"
#include "predict/RouletteRun.h"

#include <algorithm>
#include <functional>

// Drives a run on the fake clock: moves the clock to the run's next deadline and
// lets the run work, until `done` holds. False when the run ends first, or when
// `done` never holds within a bound far beyond a whole run's steps.
inline bool advanceRunUntil(RouletteRun& run, FakeClock& clock, const std::function<bool()>& done)
{
    for (int step = 0; step < 1000000; ++step) {
        if (done())
            return true;
        if (!run.isRunning())
            return false;
        clock.setMonotonicNs(std::max(clock.monotonicNs(), run.nextDeadlineNs()));
        run.advance();
    }
    return false;
}
