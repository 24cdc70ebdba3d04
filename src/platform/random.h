#pragma once
// The game's random numbers. The generator is seeded from the operating system once per process,
// so every run differs; tests and tools fix the sequence with InitState.

namespace gorge::Random {

// Uniform in [min, max], both ends included; min when the two are equal or swapped.
float Range(float min, float max);
// Uniform in [0, 1], both ends included.
float value();
// Restarts the sequence from a seed.
void InitState(unsigned seed);

}  // namespace gorge::Random
