// Items and effects on the real rasteriser: placement, fades by age, the effects' looks and their
// slot order.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/draw.h"
#include "rendering/items_effects.h"
#include "simulation/effects.h"
#include "simulation/items.h"
#include "simulation/player.h"
#include "state/asset_tables.h"
#include "state/camera.h"
#include "tests/support/render_fixture.h"
#include "tests/support/world_harness.h"

namespace {

using testing_support::AddOver;
using testing_support::AlphaOver;
using testing_support::PixelAt;
using testing_support::Rgb;
using world::effects;
using world::items;

constexpr Rgb kWhite{255, 255, 255};

class ItemsEffectsDrawing : public testing_support::RenderTest {
 protected:
  void SetUp() override {
    testing_support::ResetWorld();
    RenderTest::SetUp();
  }
  static ItemRecord& Item(int slot, ItemKind kind, double x, double y, int age) {
    const int size = kind == ItemKind::SmallGem ? 9 : kind >= ItemKind::CheckpointHeart1 ? 36 : 12;
    items[slot] = {x, y, 0, 0, static_cast<int>(kind), size, size, 1, age, 1, 0};
    return items[slot];
  }
  static EffectRecord Effect(EffectKind kind, int x, int y, int age) {
    return {static_cast<int>(kind), x, y, 1, age, 0.0};
  }
  // A box drawn after a routine shows its exact colour only if the routine left blend and
  // brightness as it found them.
  static void ExpectDrawStateRestored() {
    DrawRectangle(0, 0, 1, 1, GetColorValue(11, 22, 33), 1);
    EXPECT_EQ(PixelAt(0, 0), (Rgb{11, 22, 33}));
  }
};

TEST_F(ItemsEffectsDrawing, GemAlphasFadeOverTheLastHundredAndTwentyFrames) {
  struct Case {
    int age, glow, core;
  } cases[] = {{0, 128, 255}, {479, 128, 255}, {480, 128, 255}, {540, 64, 127}, {599, 1, 2}, {600, 0, 0}};
  for (const Case& c : cases) {
    const ItemAlphas a = ItemAlphasAt(c.age);
    EXPECT_EQ(a.glow, c.glow) << c.age;
    EXPECT_EQ(a.core, c.core) << c.age;
  }
}

TEST_F(ItemsEffectsDrawing, GemGlowAndCoreCentredOnTheBoxAtTheirAlphas) {
  const Rgb glow{0, 0, 240}, core{250, 200, 0};
  PutImage(systemImages[system_image::kGemGlow], 9, 9, glow);
  PutImage(systemImages[system_image::kGem], 5, 5, core);
  cameraX = 30;
  cameraY = 10;
  for (int age : {0, 599}) {
    SCOPED_TRACE(age);
    Fill(background);
    Item(0, ItemKind::SmallGem, 100.7, 50.2, age);
    DrawItems();
    const ItemAlphas a = ItemAlphasAt(age);
    const Rgb glowOnly = AlphaOver(glow, background, a.glow);
    // Glow from (100 + 4 - 4 - 30, 50 + 4 - 4 - 10), core two pixels further in.
    EXPECT_EQ(PixelAt(70, 40), glowOnly);
    EXPECT_EQ(PixelAt(78, 48), glowOnly);
    EXPECT_EQ(PixelAt(79, 48), background);
    EXPECT_EQ(PixelAt(69, 40), background);
    EXPECT_EQ(PixelAt(72, 42), AlphaOver(core, glowOnly, a.core));
    EXPECT_EQ(PixelAt(76, 46), AlphaOver(core, glowOnly, a.core));
    EXPECT_EQ(PixelAt(77, 46), glowOnly);
    ExpectDrawStateRestored();
  }
  // Positions truncate toward zero: -0.5 is column 0, not -1.
  cameraX = cameraY = 0;
  Fill(background);
  Item(0, ItemKind::SmallGem, -0.5, 20, 0);
  DrawItems();
  EXPECT_EQ(PixelAt(8, 20), AlphaOver(glow, background, 128));
}

TEST_F(ItemsEffectsDrawing, EachKindItsOwnImagesAndHeartsAlwaysOpaque) {
  const struct {
    ItemKind kind;
    int glow, core;  // systemImages; glow -1 for none
  } looks[] = {
      {ItemKind::SmallGem, 10, 9},  {ItemKind::MidGem, 12, 11},           {ItemKind::BigGem, 14, 13},
      {ItemKind::LargeGem, 16, 15}, {ItemKind::CheckpointHeart1, -1, 18}, {ItemKind::CheckpointHeart2, -1, 18},
  };
  // Glows 4x4 and cores 2x2, so a glow shows around its core.
  for (int i = 9; i <= 18; ++i) {
    const bool glow = i >= 10 && i <= 16 && i % 2 == 0;
    PutImage(systemImages[i], glow ? 4 : 2, glow ? 4 : 2, {i * 10, 0, 0});
  }
  for (const auto& look : looks) {
    SCOPED_TRACE(static_cast<int>(look.kind));
    Fill(background);
    for (ItemRecord& it : items) it.active = 0;
    ItemRecord& it = Item(0, look.kind, 100, 100, 0);
    const int c = it.width / 2;
    DrawItems();
    const Rgb core{look.core * 10, 0, 0};
    EXPECT_EQ(PixelAt(100 + c - 1, 100 + c - 1), core);
    EXPECT_EQ(PixelAt(100 + c - 2, 100 + c - 1),
              look.glow < 0 ? background : AlphaOver({look.glow * 10, 0, 0}, background, 128));
    Fill(background);
    it.age = 600;
    DrawItems();
    EXPECT_EQ(ChangedPixels(), 0) << "nothing is left of an item at age 600";
  }
  // A placed heart never ages, so it stays opaque however long it has been there.
  for (ItemRecord& it : items) it.active = 0;
  world::player.x = world::player.y = 5000;
  world::player.width = 16;
  world::player.height = 43;
  SpawnItems(1, static_cast<int>(ItemKind::CheckpointHeart2), static_cast<int>(ItemMode::Placed), 100, 100);
  for (int frame = 0; frame < 1000; ++frame) UpdateItems();
  Fill(background);
  DrawItems();
  EXPECT_EQ(PixelAt(117, 117), (Rgb{180, 0, 0}));

  // Free slots and unknown kinds draw nothing.
  Fill(background);
  Item(0, ItemKind::SmallGem, 100, 100, 0).active = 0;
  Item(1, ItemKind::SmallGem, 100, 100, 0).kind = 6;
  Item(2, ItemKind::SmallGem, 100, 100, 0).kind = -1;
  DrawItems();
  EXPECT_EQ(ChangedPixels(), 0);
}

TEST_F(ItemsEffectsDrawing, SlashBurstGlowAndTintedPassesThenNothingFromThirtiethPicture) {
  const Rgb glow{0, 100, 200};
  PutImage(projectileImages[projectile_image::kVeskoLaser], 4, 4, glow);
  PutImage(effectImages[effect_image::kSlash], 10, 2, kWhite);
  cameraX = 400;
  cameraY = 200;
  EffectRecord e = Effect(EffectKind::SlashBurst, 500, 300, 1);  // centre (100, 100) on screen
  DrawSlashBurst(e);
  // f = 29/30 * 255: the glow adds at 15, the slash passes at 98, 147, 196 and 246.
  const Rgb glow1 = AddOver(glow, background, 15);
  EXPECT_EQ(PixelAt(100, 94), glow1);                     // scale 3 only
  EXPECT_EQ(PixelAt(100, 96), AddOver(glow, glow1, 15));  // scales 3 and 2
  EXPECT_EQ(PixelAt(93, 94), background);
  EXPECT_EQ(PixelAt(91, 99), AlphaOver({255, 128, 128}, background, 98));  // the widest, tinted pass
  EXPECT_EQ(PixelAt(89, 99), background);
  ExpectDrawStateRestored();

  // Turned by the record's angle: a quarter turn stands the slash upright.
  Fill(background);
  e.angle = M_PI / 2;
  DrawSlashBurst(e);
  EXPECT_EQ(PixelAt(99, 91), AlphaOver({255, 128, 128}, background, 98));
  EXPECT_EQ(PixelAt(91, 99), background);

  for (int t : {29, 30, 35, 40}) {
    SCOPED_TRACE(t);
    Fill(background);
    e.age = t;
    DrawSlashBurst(e);
    if (t == 29)
      EXPECT_GT(ChangedPixels(), 0);
    else
      EXPECT_EQ(ChangedPixels(), 0);
  }
}

TEST_F(ItemsEffectsDrawing, RingGrowsAndFadesChargeShrinksToNothing) {
  const Rgb ring{200, 0, 200}, haze{0, 90, 0}, lines{30, 0, 0};
  PutImage(effectImages[effect_image::kRing], 30, 30, ring);
  PutImage(effectImages[effect_image::kHaze], 20, 20, haze);
  PutImage(effectImages[effect_image::kFocusLines], 20, 20, lines);

  // At 15 the ring is its own size, at alpha trunc(5/20 * 255).
  DrawRingEffect(Effect(EffectKind::DeathRing, 100, 100, 15));
  EXPECT_EQ(PixelAt(85, 100), AlphaOver(ring, background, 63));
  EXPECT_EQ(PixelAt(84, 100), background);
  ExpectDrawStateRestored();
  // At 1 it is 2 pixels across; at 20 it is invisible.
  Fill(background);
  DrawRingEffect(Effect(EffectKind::DeathRing, 100, 100, 1));
  EXPECT_EQ(PixelAt(99, 99), AlphaOver(ring, background, 242));
  EXPECT_EQ(PixelAt(98, 99), background);
  Fill(background);
  DrawRingEffect(Effect(EffectKind::DeathRing, 100, 100, 20));
  EXPECT_EQ(ChangedPixels(), 0);

  // At 30 both layers are their own size, added at 32: the haze and then the lines over it.
  Fill(background);
  DrawChargeEffect(Effect(EffectKind::ChargeHaze, 100, 100, 30));
  EXPECT_EQ(PixelAt(90, 90), AddOver(lines, AddOver(haze, background, 32), 32));
  EXPECT_EQ(PixelAt(89, 90), background);
  ExpectDrawStateRestored();
  Fill(background);
  DrawChargeEffect(Effect(EffectKind::ChargeHaze, 100, 100, 60));
  EXPECT_EQ(ChangedPixels(), 0);
}

TEST_F(ItemsEffectsDrawing, FlashAlphasRiseOverTenFramesThenFall) {
  struct Case {
    int t, lifetime, alpha;
  } cases[] = {
      {1, 360, 12},  {9, 360, 115}, {10, 360, 128}, {11, 360, 127}, {185, 360, 64}, {359, 360, 0},
      {360, 360, 0}, {1, 30, 12},   {10, 30, 128},  {20, 30, 64},   {29, 30, 6},    {30, 30, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FlashAlpha(c.t, c.lifetime), c.alpha) << c.t << " of " << c.lifetime;

  // The whole screen, whatever the position.
  DrawFlashLong(Effect(EffectKind::LongFlash, -9999, 9999, 10));
  const Rgb washed = AlphaOver(kWhite, background, 128);
  EXPECT_EQ(PixelAt(0, 0), washed);
  EXPECT_EQ(PixelAt(319, 239), washed);
  ExpectDrawStateRestored();
  Fill(background);
  DrawFlashShort(Effect(EffectKind::ShortFlash, 0, 0, 29));
  EXPECT_EQ(PixelAt(319, 0), AlphaOver(kWhite, background, 6));
}

TEST_F(ItemsEffectsDrawing, LaterSlotsDrawOverEarlierOnesWhateverTheirKinds) {
  const Rgb ring{200, 0, 200};
  PutImage(effectImages[effect_image::kRing], 30, 30, ring);
  const Rgb washed = AlphaOver(kWhite, background, 128);

  effects[2] = Effect(EffectKind::LongFlash, 0, 0, 10);
  effects[5] = Effect(EffectKind::DeathRing, 100, 100, 15);
  DrawEffects();
  EXPECT_EQ(PixelAt(85, 100), AlphaOver(ring, washed, 63));

  Fill(background);
  effects[2] = Effect(EffectKind::DeathRing, 100, 100, 15);
  effects[5] = Effect(EffectKind::LongFlash, 0, 0, 10);
  DrawEffects();
  EXPECT_EQ(PixelAt(85, 100), AlphaOver(kWhite, AlphaOver(ring, background, 63), 128));

  // Free slots and unknown kinds draw nothing.
  Fill(background);
  effects[2].active = 0;
  effects[5].kind = 7;
  DrawEffects();
  EXPECT_EQ(ChangedPixels(), 0);
}

}  // namespace
