// Visual effect records: short-lived sparks, rings, hazes and flashes, aged by the world update.
#pragma once
#include <cstdint>

enum class EffectKind : std::int32_t {
  SlashBurst = 0,
  DeathRing = 1,
  ChargeHaze = 2,
  LongFlash = 3,
  ShortFlash = 4,
};

struct EffectRecord {
  std::int32_t kind;  // EffectKind
  std::int32_t x;     // centre, world pixels
  std::int32_t y;
  std::int32_t active;
  std::int32_t age;
  double angle;       // radians; drawn by SlashBurst only
};

inline constexpr int kEffectSlots = 10;

namespace world {
extern EffectRecord effects[kEffectSlots];
}

// Ages every active effect and retires it at its kind's lifetime.
void UpdateEffectLifetimes();
