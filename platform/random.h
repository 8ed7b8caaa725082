// The kit's one random generator.
#pragma once
#include <cstdint>

// A uniform integer from 0 up to and including max; max 0 or less gives 0.
int RandomUpTo(int max);
// The generator is seeded from the clock when the kit starts; tests and tools seed it here.
void SeedRandom(std::uint64_t seed);

// The generator's whole state: tests and tools save a moment of the game and come back to it,
// without changing how numbers are drawn.
struct RandomState {
  std::uint64_t words[4];
};
RandomState SaveRandomState();
void RestoreRandomState(const RandomState& saved);
