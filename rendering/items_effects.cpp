/*
 * Draws every active item and effect record by its kind, shifted by the camera. Items lay a glow
 * picture under a core picture, each with its own alpha, and both fade over the last 120 frames.
 * Effects blend passes of effect or projectile pictures, scaled and faded by age. Screen positions
 * are summed in 64 bits and saturated, so a far-off record cannot overflow int.
 */
#include "rendering/items_effects.h"

#include <cstdint>
#include <initializer_list>

#include "platform/draw.h"
#include "rendering/screen.h"
#include "simulation/items.h"
#include "simulation/stage_map.h"
#include "state/asset_tables.h"
#include "state/camera.h"

namespace {

constexpr int kNoGlow = -1;

// System pictures by item kind.
struct ItemLook {
  int glow;
  int core;
};
// Indexed by item kind; the two heart kinds have no glow.
constexpr ItemLook kItemLooks[kItemKinds] = {
    {system_image::kGemGlow, system_image::kGem},
    {system_image::kMidGemGlow, system_image::kMidGem},
    {system_image::kBigGemGlow, system_image::kBigGem},
    {system_image::kLargeGemGlow, system_image::kLargeGem},
    {kNoGlow, system_image::kHeart},
    {kNoGlow, system_image::kHeart},
};

// Passes -1 as the handle when the picture is missing.
int HandleOf(const ImageRecord* image) { return image ? image->handle : -1; }

// Draws an image centred on an item's box.
void DrawCentred(const ItemRecord& it, const ImageRecord* image) {
  if (!image) return;
  // The item's x is truncated before the half sizes are taken away.
  const std::int64_t x = std::int64_t{TruncToInt(it.x)} + it.width / 2 - image->width / 2 - cameraX;
  const std::int64_t y = std::int64_t{TruncToInt(it.y)} + it.height / 2 - image->height / 2 - cameraY;
  DrawImage(SaturateToInt(x), SaturateToInt(y), image->handle, 1);
}

int ScreenX(const EffectRecord& e) { return SaturateToInt(std::int64_t{e.x} - cameraX); }
int ScreenY(const EffectRecord& e) { return SaturateToInt(std::int64_t{e.y} - cameraY); }

void DrawFlash(int alpha) {
  SetBlendMode(1, alpha);
  // Wider than the screen, which it covers whole.
  DrawRectangle(0, 0, 360, 240, GetColorValue(255, 255, 255), 1);
  SetBlendMode(0, 0);
}

}  // namespace

ItemAlphas ItemAlphasAt(int age) {
  // At age 540, 60 frames remain, giving a glow of 64 and a core of 127; both reach 0 at age 600.
  if (age < 480) return {128, 255};
  const double left = 120.0 - (static_cast<double>(age) - 480);
  return {TruncToInt(128 * left / 120), TruncToInt(255 * left / 120)};
}

int FlashAlpha(int t, int lifetime) {
  // With lifetime 40, t 5 gives 64, t 10 peaks at 128, and t 25 gives 128 times 15 over 30, which
  // is 64.
  if (t < 10) return TruncToInt(128.0 * t / 10);
  return TruncToInt(128.0 * (lifetime - t) / (lifetime - 10));
}

void DrawItems() {
  for (const ItemRecord& it : world::items) {
    // Kinds outside the table are skipped so that kItemLooks is never read out of range.
    if (it.active != 1 || it.kind < 0 || it.kind >= kItemKinds) continue;
    const ItemLook& look = kItemLooks[it.kind];
    const ItemAlphas alpha = ItemAlphasAt(it.age);
    // The glow alpha is set even for a heart, which then draws no glow.
    SetBlendMode(1, alpha.glow);
    if (look.glow != kNoGlow) DrawCentred(it, ImageAt(systemImages, look.glow));
    SetBlendMode(1, alpha.core);
    DrawCentred(it, ImageAt(systemImages, look.core));
    SetBlendMode(0, 0);
  }
}

void DrawEffects() {
  for (const EffectRecord& e : world::effects) {
    if (e.active != 1) continue;
    // Any other kind is not drawn.
    switch (static_cast<EffectKind>(e.kind)) {
      case EffectKind::SlashBurst: DrawSlashBurst(e); break;
      case EffectKind::DeathRing: DrawRingEffect(e); break;
      case EffectKind::ChargeHaze: DrawChargeEffect(e); break;
      case EffectKind::LongFlash: DrawFlashLong(e); break;
      case EffectKind::ShortFlash: DrawFlashShort(e); break;
      default: break;
    }
  }
}

void DrawSlashBurst(EffectRecord e) {
  const int sx = ScreenX(e);
  const int sy = ScreenY(e);
  // Fades out over 30 pictures; the record's last ten draw at alpha 0.
  const double f = (30.0 - e.age) / 30 * 255;

  // The glow borrows the stage-2 boss's laser picture.
  const int glow = HandleOf(ImageAt(projectileImages, projectile_image::kVeskoLaser));
  // The glow's alpha starts at 16 and shrinks with f; three sizes are laid from largest to
  // smallest.
  SetBlendMode(2, TruncToInt(16 * f / 255));
  for (double scale : {3.0, 2.0, 1.0}) DrawImageRotated(sx, sy, scale, 0, glow, 0, 0);
  SetBlendMode(0, 0);

  struct Pass {
    int r, g, b;
    double alpha, scale;
  };
  // The passes run from a wide, tinted, faint copy to a full-alpha white copy at true size.
  static constexpr Pass kPasses[] = {
      {255, 128, 128, 0.4, 2.0},
      {128, 128, 128, 0.6, 1.4},
      {255, 255, 255, 0.8, 1.2},
      {255, 255, 255, 1.0, 1.0},
  };
  const int slash = HandleOf(ImageAt(effectImages, effect_image::kSlash));
  const int a = TruncToInt(f);
  for (const Pass& pass : kPasses) {
    SetDrawBrightness(pass.r, pass.g, pass.b);
    SetBlendMode(1, TruncToInt(a * pass.alpha));
    DrawImageRotated(sx, sy, pass.scale, e.angle, slash, 1, 0);
  }
  // Brightness goes back to full so that later drawing is not tinted.
  SetDrawBrightness(255, 255, 255);
  SetBlendMode(0, 0);
}

void DrawRingEffect(EffectRecord e) {
  // The alpha falls from 255 at age 0 to 0 at 20, while the scale grows with age, reaching 1 at
  // age 15.
  SetBlendMode(1, TruncToInt((20.0 - e.age) / 20 * 255));
  DrawImageRotated(ScreenX(e), ScreenY(e), e.age / 15.0, 0, HandleOf(ImageAt(effectImages, effect_image::kRing)), 1, 0);
  SetBlendMode(0, 0);
}

void DrawChargeEffect(EffectRecord e) {
  SetBlendMode(2, 32);
  // Shrinks to nothing at its last age, where the scale reaches 0 and nothing is drawn.
  const double s = (60.0 - e.age) / 60 * 2;
  for (int image : {effect_image::kHaze, effect_image::kFocusLines})
    DrawImageRotated(ScreenX(e), ScreenY(e), s, 0, HandleOf(ImageAt(effectImages, image)), 1, 0);
  SetBlendMode(0, 0);
}

void DrawFlashLong(EffectRecord e) {
  // The lifetime comes from EffectLifetime for this kind, so the fade ends when the record does.
  DrawFlash(FlashAlpha(e.age, EffectLifetime(static_cast<int>(EffectKind::LongFlash))));
}

void DrawFlashShort(EffectRecord e) {
  DrawFlash(FlashAlpha(e.age, EffectLifetime(static_cast<int>(EffectKind::ShortFlash))));
}
