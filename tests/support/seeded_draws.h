// Scripted random draws for behaviours that roll: seeds the kit's generator so that its next
// draws come out as listed.
#pragma once
#include <initializer_list>

namespace testing_support {

struct Draw {
  int max;    // RandomUpTo's argument
  int value;  // what it must give
};

// Seeds the generator with the first seed whose next draws are these, in order; throws when no
// seed in a generous range gives them (keep scripts short: each draw of 0..max costs max+1 times
// the search).
void SeedForDraws(std::initializer_list<Draw> draws);

}  // namespace testing_support
