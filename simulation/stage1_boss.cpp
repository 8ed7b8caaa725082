#include "simulation/stage1_boss.h"

std::int32_t bossLastPick;
std::int32_t bossPreviousPick;
std::int32_t bossSequenceCounter;
