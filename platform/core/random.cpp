/*
 * Keeps one process-wide generator state that SeedRandom fills, RandomUpTo draws from, and
 * SaveRandomState and RestoreRandomState copy out and back, so restoring replays the same draws.
 */
#include "platform/random.h"

namespace {
// xoshiro256** seeded through splitmix64: fast, and the same sequence with every compiler and library.
std::uint64_t state[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 1};

// k is only 7 or 45 here, so neither shift reaches 64.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t Next() {
  const std::uint64_t result = Rotl(state[1] * 5, 7) * 9;
  const std::uint64_t t = state[1] << 17;
  state[2] ^= state[0];
  state[3] ^= state[1];
  state[1] ^= state[2];
  state[0] ^= state[3];
  state[2] ^= t;
  state[3] = Rotl(state[3], 45);
  return result;
}
}  // namespace

void SeedRandom(std::uint64_t seed) {
  for (auto& s : state) {
    seed += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    s = z ^ (z >> 31);
  }
}

int RandomUpTo(int max) {
  if (max <= 0) return 0;
  // Rejection keeps every value of 0..max equally likely.
  const std::uint64_t range = static_cast<std::uint64_t>(max) + 1;
  // The largest multiple of range not above UINT64_MAX; for max 2, range 3 divides UINT64_MAX, so
  // only UINT64_MAX itself is redrawn.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  std::uint64_t v;
  do v = Next();
  while (v >= limit);
  return static_cast<int>(v % range);
}

RandomState SaveRandomState() { return RandomState{{state[0], state[1], state[2], state[3]}}; }

void RestoreRandomState(const RandomState& saved) {
  for (int i = 0; i < 4; ++i) state[i] = saved.words[i];
}
