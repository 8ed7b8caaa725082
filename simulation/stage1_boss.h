// The stage-1 boss, and the attack-pick memory every boss shares.
#pragma once
#include <cstdint>

extern std::int32_t bossLastPick;
extern std::int32_t bossPreviousPick;
extern std::int32_t bossSequenceCounter;
