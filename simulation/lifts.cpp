#include "simulation/lifts.h"

namespace world {
LiftRecord lifts[kLiftSlots];
}
std::int32_t liftCount;

void SetUpLifts() {}

void UpdateLiftActivity() {}

void MoveLifts() {}
