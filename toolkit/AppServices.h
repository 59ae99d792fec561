#pragma once

class Toolkit;
class Clock;
class RandomSource;
struct ModMain;
class RunHistory;

// What every window is given: the toolkit layer, the clock, the random source,
// the values shared by all windows for the whole run, and the history of runs
// (none: nothing is kept, and the history cannot be opened).
struct AppServices {
    Toolkit& toolkit;
    const Clock& clock;
    RandomSource& random;
    ModMain& modMain;
    RunHistory* history = nullptr;
};
