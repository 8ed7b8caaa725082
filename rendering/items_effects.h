// The item pool (gems and checkpoint hearts) and the visual effects: the hit spark, the death
// ring, the charge haze and the two full-screen white flashes.
#pragma once

#include "simulation/effects.h"

void DrawItems();
// Every running effect in slot order, a later slot over an earlier one.
void DrawEffects();

// One effect each, centred on (x, y) minus the camera, at its age t (1 in its first picture).
void DrawSlashBurst(EffectRecord e);
void DrawRingEffect(EffectRecord e);
void DrawChargeEffect(EffectRecord e);
void DrawFlashLong(EffectRecord e);
void DrawFlashShort(EffectRecord e);

// A gem's glow and core alphas at an age: full until 480, then fading out over its last 120
// frames. Exposed for tests.
struct ItemAlphas {
  int glow;
  int core;
};
ItemAlphas ItemAlphasAt(int age);
// The flashes' alpha at age t: in over 10 frames, out over the rest of the lifetime.
int FlashAlpha(int t, int lifetime);
