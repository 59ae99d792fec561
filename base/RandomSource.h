#pragma once

// All chance of the program comes from here. Callers use a value r only as
// Int(10*r + 1) or Int(31*r + 1), so r must stay in [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // Mixes the number into the state; the values that follow change with it.
    // Two reseeds with the same number still move the sequence on.
    virtual void Reseed(float seed) = 0;
    // Next value r of the sequence, 0 <= r < 1; never 1.0f.
    virtual float NextRandom() = 0;
    // A value 0 <= r < 1 that depends on the key alone (the key is negative);
    // the sequence then continues from a state set by the key.
    virtual float RandomForKey(float key) = 0;
};
