#pragma once

class Toolkit;
class Clock;
class RandomSource;

// What every window is given: the toolkit layer, the clock and the random source.
struct AppServices {
    Toolkit& toolkit;
    const Clock& clock;
    RandomSource& random;
};
