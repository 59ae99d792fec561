#pragma once

class Toolkit;
class Clock;
class RandomSource;
struct ModMain;

// What every window is given: the toolkit layer, the clock, the random source and
// the values shared by all windows for the whole run.
struct AppServices {
    Toolkit& toolkit;
    const Clock& clock;
    RandomSource& random;
    ModMain& modMain;
};
