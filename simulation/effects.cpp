#include "simulation/effects.h"

namespace world {
EffectRecord effects[kEffectSlots];
}

void UpdateEffectLifetimes() {}
