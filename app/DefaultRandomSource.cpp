/*
 * Answers each draw with zero; seeds and keys are ignored and the state stays untouched.
 */
#include "app/DefaultRandomSource.h"
// STUB
DefaultRandomSource::DefaultRandomSource() = default;
void DefaultRandomSource::Reseed(float) {}
float DefaultRandomSource::NextRandom() { return 0.0f; }
float DefaultRandomSource::RandomForKey(float) { return 0.0f; }
std::uint64_t DefaultRandomSource::Next64() { return 0; }
