// The heads-up display on the real rasteriser: life pictures, the time gauge, the counters and
// the boss-rush clock as text, and the boss bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/text.h"
#include "rendering/hud.h"
#include "simulation/enemies.h"
#include "simulation/player.h"
#include "state/asset_tables.h"
#include "state/run_values.h"
#include "tests/support/render_fixture.h"
#include "tests/support/world_harness.h"

namespace {

using testing_support::AlphaOver;
using testing_support::PixelAt;
using testing_support::Rgb;
using world::player;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGaugeBlue{128, 128, 200};

class Hud : public testing_support::RenderTest {
 protected:
  // Each test starts from a reset world in stage 1, with 8 hit points (a valid life picture) and a
  // gauge of 4500 (below the 9000 cap).
  void SetUp() override {
    testing_support::ResetWorld();
    RenderTest::SetUp();
    SetScene(SceneId::Stage1);
    player.hp = 8;
    player.timeGauge = 4500;
  }

  // The pure white pixels of a rectangle: where text was written.
  static std::vector<bool> WhiteMask(int x0, int x1) {
    // Rows 0 to 13 cover the top band, where the counters and the clock are written at y 2; the
    // mask is row-major, so two masks over the same columns compare element by element.
    std::vector<bool> mask;
    for (int y = 0; y < 14; ++y)
      for (int x = x0; x < x1; ++x) mask.push_back(PixelAt(x, y) == kWhite);
    return mask;
  }
  // The mask of the HUD's text in columns [x0, x1) against the same text written on its own.
  ::testing::AssertionResult ShowsText(int x0, int x1, int textX, const std::string& text) {
    // The HUD is drawn, then the screen is cleared and only the expected string is drawn in white
    // at (textX, 2); the masks must match exactly. An empty string expects no white pixels in
    // those columns.
    Fill(background);
    DrawStageHud();
    const std::vector<bool> shown = WhiteMask(x0, x1);
    Fill(background);
    if (!text.empty()) DrawPlainText(textX, 2, text.c_str(), GetColorValue(255, 255, 255), 0);
    const std::vector<bool> expected = WhiteMask(x0, x1);
    bool any = false;
    for (bool b : shown) any = any || b;
    if (shown == expected) return ::testing::AssertionSuccess() << (any ? "" : "(no text)");
    return ::testing::AssertionFailure() << "the HUD does not read \"" << text << "\"";
  }
};

TEST_F(Hud, LifePictureByHitPointsAndNoneOutsideZeroToEight) {
  // Life picture i is a 4x4 block coloured {10*i, 200, 30}, so the colour read back tells which
  // index the HUD chose.
  for (int i = 0; i <= 8; ++i) PutImage(systemImages[i], 4, 4, {10 * i, 200, 30});
  // The lower-left panel is black at alpha 128 over the background; the checks around it show it
  // spans x 0 to 99 and starts at row 210.
  const Rgb panel = AlphaOver(kBlack, background, 128);
  for (int hp = -1; hp <= 9; ++hp) {
    SCOPED_TRACE(hp);
    player.hp = hp;
    Fill(background);
    DrawStageHud();
    const Rgb expected = hp >= 0 && hp <= 8 ? Rgb{10 * hp, 200, 30} : panel;
    EXPECT_EQ(PixelAt(9, 213), expected);
    EXPECT_EQ(PixelAt(12, 216), expected);
    EXPECT_EQ(PixelAt(8, 213), panel);
    EXPECT_EQ(PixelAt(99, 239), panel);
    EXPECT_EQ(PixelAt(100, 239), background);
    EXPECT_EQ(PixelAt(50, 209), background);
  }
}

// The fill width is trunc(gauge * 79 / 9000). For example, 4500 gives 39.5, which becomes 39, and
// 113 gives 0.99, which becomes 0. The fill is red when the gauge is at the cap or time stop is
// active, and blue otherwise.
TEST_F(Hud, TimeGaugeFillColourAndCap) {
  struct Case {
    int gauge, stopped;
    int stored, width;
    Rgb colour;
  } cases[] = {
      {9500, 0, 9000, 79, kRed},       {9000, 0, 9000, 79, kRed},
      {8999, 0, 8999, 78, kGaugeBlue}, {8999, 1, 8999, 78, kRed},
      {4500, 0, 4500, 39, kGaugeBlue}, {114, 0, 114, 1, kGaugeBlue},
      {113, 0, 113, 0, kGaugeBlue},    {0, 1, 0, 0, kRed},
  };
  const Rgb panel = AlphaOver(kBlack, background, 128);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gauge << " stopped " << c.stopped);
    player.timeGauge = c.gauge;
    player.timeStopActive = c.stopped;
    Fill(background);
    DrawStageHud();
    // Drawing stores a gauge above 9000 back as 9000.
    EXPECT_EQ(player.timeGauge, c.stored);
    const Rgb fill = AlphaOver(c.colour, panel, 200);
    // The fill starts at column 11 and spans rows 229 to 234; row 235 stays panel.
    for (int y : {229, 234}) {
      if (c.width > 0) {
        EXPECT_EQ(PixelAt(11, y), fill);
        EXPECT_EQ(PixelAt(11 + c.width - 1, y), fill);
      }
      EXPECT_EQ(PixelAt(11 + c.width, y), panel);
      EXPECT_EQ(PixelAt(10, y), panel);
    }
    EXPECT_EQ(PixelAt(11, 235), panel);
  }
  // The frame lies over the fill.
  PutImage(systemImages[system_image::kGaugeFrame], 83, 2, {1, 2, 3});
  // The 83x2 frame covers rows 229 and 230 after the fill is drawn, so row 231 still shows the red
  // fill.
  player.timeGauge = 9000;
  Fill(background);
  DrawStageHud();
  EXPECT_EQ(PixelAt(20, 229), (Rgb{1, 2, 3}));
  EXPECT_EQ(PixelAt(20, 231), AlphaOver(kRed, panel, 200));
}

// The clock reads minutes:seconds:frames at 60 frames a second. For example, 3725 frames is 62 s
// plus 5 frames, which gives 01:02:05. Minutes are not capped, so 360000 frames gives 100:00:00.
// The clock appears only in boss-rush mode.
TEST_F(Hud, CountersAndClockAsText) {
  struct Case {
    int lives, points, rush, frames;
    std::string livesText, pointsText, clockText;
  } cases[] = {
      {3, 0, 0, 0, "×3", ": 0/100", ""},
      {-3, 5, 0, 0, "×-3", ": 5/100", ""},
      {12, 115, 1, 3725, "×12", ":115/100", "01:02:05"},
      {0, 99, 1, 359999, "×0", ":99/100", "99:59:59"},
      {1, 42, 1, 360000, "×1", ":42/100", "100:00:00"},
      {1, 42, 1, 0, "×1", ":42/100", "00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lives << " " << c.points << " " << c.frames);
    livesLeft = c.lives;
    player.points = c.points;
    bossRushMode = c.rush;
    bossRushFrames = c.frames;
    EXPECT_TRUE(ShowsText(12, 50, 12, c.livesText));
    EXPECT_TRUE(ShowsText(60, 250, 60, c.pointsText));
    EXPECT_TRUE(ShowsText(250, 320, 260, c.clockText));
  }
}

// The glow and the gem core are both placed with their corner at (50, 2) rather than centred on
// each other; the band covers rows 0 to 11 across the full width.
TEST_F(Hud, TopBandFaceAndGemIcon) {
  PutImage(systemImages[system_image::kFace], 10, 10, {0, 255, 0});
  PutImage(systemImages[system_image::kGemGlow], 9, 9, {0, 0, 250});
  PutImage(systemImages[system_image::kGem], 5, 5, {250, 250, 0});
  Fill(background);
  DrawStageHud();
  const Rgb band = AlphaOver(kBlack, background, 128);
  EXPECT_EQ(PixelAt(319, 0), band);
  EXPECT_EQ(PixelAt(319, 11), band);
  EXPECT_EQ(PixelAt(319, 12), background);
  EXPECT_EQ(PixelAt(2, 1), (Rgb{0, 255, 0}));
  // The glow at half alpha, the core opaque over it, both from (50, 2).
  EXPECT_EQ(PixelAt(50, 2), (Rgb{250, 250, 0}));
  EXPECT_EQ(PixelAt(58, 10), AlphaOver({0, 0, 250}, band, 128));
  EXPECT_EQ(PixelAt(59, 10), band);
}

// The width is trunc(hp * 114 / hpMax) toward zero. For example, 5 of 500 gives 1.14, which
// becomes 1, and -15 gives -3.42, which becomes -3. A zero maximum gives 0 whatever the hp.
TEST(HudBossBar, WidthFromHitPoints) {
  struct Case {
    int hp, hpMax, width;
  } cases[] = {
      {500, 500, 114}, {250, 500, 57}, {1, 500, 0}, {5, 500, 1}, {-15, 500, -3}, {0, 500, 0}, {30, 0, 0}, {-7, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(BossBarWidth(c.hp, c.hpMax), c.width) << c.hp << "/" << c.hpMax;
}

// The bar's black strip spans x 200 to 319 and rows 228 to 239; the red ends at column 317 and
// extends leftward by the width, so a width of -3 paints columns 317 to 319 instead.
TEST_F(Hud, BossBarOnlyInBossRoomsAndEmptyWithoutAMaximum) {
  struct Case {
    SceneId scene;
    int hp, hpMax;
    int firstRed, endRed;  // red columns [firstRed, endRed); -1: no bar at all
  } cases[] = {
      {SceneId::Stage1Boss, 500, 500, 203, 317}, {SceneId::Stage2Boss, 250, 500, 260, 317},
      {SceneId::Stage3Boss, 1, 500, 0, 0},       {SceneId::FinalBoss, -15, 500, 317, 320},
      {SceneId::FinalBoss, 80, 0, 0, 0},         {SceneId::Stage1, 500, 500, -1, -1},
      {SceneId::Stage4, 500, 500, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scene " << static_cast<int>(c.scene) << " " << c.hp << "/" << c.hpMax);
    SetScene(c.scene);
    // Enemy slot 0 supplies the boss's hit points.
    world::enemies[0].hp = c.hp;
    world::enemies[0].hpMax = c.hpMax;
    Fill(background);
    DrawStageHud();
    const Rgb black = AlphaOver(kBlack, background, 128);
    // The red is drawn at alpha 128 over the already blended black strip.
    const Rgb red = AlphaOver(kRed, black, 128);
    for (int x = 195; x < 320; ++x) {
      Rgb expected = background;
      if (c.firstRed >= 0 && x >= 200) expected = x >= c.firstRed && x < c.endRed ? red : black;
      ASSERT_EQ(PixelAt(x, 228), expected) << x;
      ASSERT_EQ(PixelAt(x, 239), expected) << x;
      ASSERT_EQ(PixelAt(x, 227), background) << x;
    }
  }
  // The frame is drawn over the bar.
  PutImage(systemImages[system_image::kBossBar], 120, 20, {7, 8, 9});
  SetScene(SceneId::Stage1Boss);
  Fill(background);
  DrawStageHud();
  EXPECT_EQ(PixelAt(200, 220), (Rgb{7, 8, 9}));
  EXPECT_EQ(PixelAt(319, 239), (Rgb{7, 8, 9}));
}

}  // namespace
