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
  double angle;  // radians; drawn by SlashBurst only
};

inline constexpr int kEffectSlots = 10;
inline constexpr int kEffectKinds = 5;

namespace world {
extern EffectRecord effects[kEffectSlots];
}

// Frames an effect of this kind runs (it is drawn at ages 1 to this); 0 for a kind outside
// EffectKind.
int EffectLifetime(std::int32_t kind);

// Starts an effect centred at (x, y) in the first free slot; dropped when all slots run, or for a
// kind outside EffectKind. parameter is accepted for the callers' sake and not kept.
void SpawnEffect(int kind, int x, int y, int parameter);

// Ages every active effect and retires it at its kind's lifetime.
void UpdateEffectLifetimes();

// Frees every slot (tests).
void ResetEffects();
