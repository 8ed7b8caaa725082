#include "simulation/effects.h"

#include "platform/random.h"

namespace world {
EffectRecord effects[kEffectSlots];
}

namespace {
constexpr int kLifetimes[kEffectKinds] = {40, 20, 60, 360, 30};
// pi / 30 in single precision: the burst is turned by a whole number of 6-degree steps.
constexpr double kAngleStep = 0.10471975803375244;
}  // namespace

int EffectLifetime(std::int32_t kind) { return kind >= 0 && kind < kEffectKinds ? kLifetimes[kind] : 0; }

void SpawnEffect(int kind, int x, int y, int /*parameter*/) {
  if (EffectLifetime(kind) == 0) return;
  for (EffectRecord& e : world::effects) {
    if (e.active != 0) continue;
    e.active = 1;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.angle = RandomUpTo(30) * kAngleStep;
    // age stays as it is: a free slot holds 0, since retiring resets it.
    return;
  }
}

void UpdateEffectLifetimes() {
  for (EffectRecord& e : world::effects) {
    if (e.active != 1) continue;
    ++e.age;
    if (e.age > EffectLifetime(e.kind)) {
      e.active = 0;
      e.age = 0;
    }
  }
}

void ResetEffects() {
  for (EffectRecord& e : world::effects) e = EffectRecord{};
}
