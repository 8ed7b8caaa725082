/*
 * Searches seeds from 1 to 5000000 for one whose next draws match a script, then reseeds with it
 * so the caller's draws replay the script; it throws when no seed matches.
 */
#include "tests/support/seeded_draws.h"

#include <cstdint>
#include <stdexcept>

#include "platform/random.h"

namespace testing_support {

void SeedForDraws(std::initializer_list<Draw> draws) {
  constexpr std::uint64_t kSeeds = 5'000'000;
  for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
    SeedRandom(seed);
    bool all = true;
    for (const Draw& d : draws)
      if (RandomUpTo(d.max) != d.value) {
        all = false;
        break;
      }
    if (all) {
      // The check used up the draws, so the generator is seeded again.
      SeedRandom(seed);
      return;
    }
  }
  throw std::runtime_error("no seed gives the scripted draws");
}

}  // namespace testing_support
