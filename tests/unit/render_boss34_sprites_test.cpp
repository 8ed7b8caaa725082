// The stage-3 and final bosses' sprites: the frame, facing and fade each state shows, where the
// frame lands on screen, the hit flash and death fade against the boss's own fades, and the
// stage-3 boss's one refresh of waiting per drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/image_store.h"
#include "platform/draw.h"
#include "platform/headless/headless.h"
#include "rendering/boss_sprites_34.h"
#include "rendering/enemy_sprites.h"
#include "simulation/boss_common.h"
#include "simulation/enemies.h"
#include "simulation/final_boss.h"
#include "simulation/player.h"
#include "state/asset_tables.h"
#include "state/camera.h"
#include "tests/support/boss_arena.h"
#include "tests/support/boss_sprite_fixture.h"
#include "tests/support/render_fixture.h"

namespace {

using namespace testing_support;
using world::player;

EnemyRecord Boss(EnemyKind kind, int state, int stateTimer, double vx) {
  EnemyRecord e{};
  e.kind = static_cast<int>(kind);
  e.x = 150;
  e.y = 152;
  e.width = 30;
  e.height = 40;
  e.active = 1;
  e.state = state;
  e.stateTimer = stateTimer;
  e.vx = vx;
  return e;
}

constexpr int kNone = BossLook::kNoPicture;
constexpr int kOpaque = BossLook::kNoOwnBlend;

TEST(Stage3BossLook, FrameFacingAndFadeByStateAndTimer) {
  const struct {
    int state, t;
    double vx;
    int picture;
    bool mirrored;
    int alpha;
  } cases[] = {
      {0, 0, 1, 71, false, kOpaque},
      {0, 7, -1, 71, true, kOpaque},
      {0, 3, 0, 71, true, kOpaque},
      {1, 18, 1.3, 72, false, kOpaque},
      {1, 19, -1.3, 76, true, kOpaque},
      {2, 24, 1, 73, false, kOpaque},
      {2, 25, 1, 74, false, kOpaque},
      {2, 30, 1, 74, false, kOpaque},
      {2, 31, 1, 77, false, kOpaque},
      {2, 32, -1, 77, true, kOpaque},
      {2, 33, -1, 78, true, kOpaque},
      {2, 89, 1, 78, false, kOpaque},
      {3, 28, 1, 71, false, kOpaque},
      {3, 29, 1, 79, false, kOpaque},
      {3, 30, 1, 75, false, kOpaque},
      {5, 0, -7, 72, true, kOpaque},
      {5, 19, 2, 72, false, kOpaque},
      {6, 1, -4, 73, true, kOpaque},
      {6, 150, 0.5, 73, false, kOpaque},
      {7, 5, -1, 74, true, kOpaque},
      {7, 6, -1, 77, true, kOpaque},
      {7, 7, 0, 77, true, kOpaque},
      {7, 8, 3, 78, false, kOpaque},
      // Out over the back-step, in over the glide's first ten frames (the blend clamps the rest).
      {8, 0, 6, 72, false, 255},
      {8, 18, 5.1, 72, false, 25},
      {8, 19, 5.05, 76, false, 12},
      {9, 0, -4.85, 72, true, 0},
      {9, 5, -3.8, 72, true, 127},
      {9, 10, -2.8, 72, true, 255},
      {9, 19, -1.05, 76, true, 484},
      {10, 5, 5, kNone, false, kOpaque},
      {4, 0, 1, kNone, false, kOpaque},
  };
  for (const auto& c : cases) {
    const BossLook look = ChooseStage3BossLook(Boss(EnemyKind::Dralune, c.state, c.t, c.vx));
    const std::string where = "state " + std::to_string(c.state) + ", t " + std::to_string(c.t);
    EXPECT_EQ(look.picture, c.picture) << where;
    if (c.picture != kNone) {
      EXPECT_EQ(look.mirrored, c.mirrored) << where;
    }
    EXPECT_EQ(look.ownAlpha, c.alpha) << where;
  }
}

TEST(FinalBossLook, FrameRaiseAndFacingByStateAndTimer) {
  // vx 1 is as stored by vx and mirrored against it.
  const struct {
    int state, t;
    int picture, raise;
    bool againstVx;
  } cases[] = {
      {1, 29, 86, 20, false}, {1, 30, 87, 20, false}, {2, 29, 88, 40, false}, {2, 30, 89, 40, false},
      {3, 5, 86, 20, false},  {4, 9, 90, 40, false},  {5, 1, 91, 40, false},  {6, 19, 85, 20, false},
      {6, 20, 86, 20, false}, {7, 9, 92, 40, true},   {7, 10, 94, 40, true},  {7, 151, 94, 40, true},
      {8, 3, 86, 20, false},  {9, 9, 92, 40, true},   {9, 10, 93, 40, true},  {9, 19, 93, 40, true},
      {9, 20, 94, 40, true},  {9, 29, 94, 40, true},  {9, 30, 95, 40, true},
  };
  for (const auto& c : cases)
    for (double vx : {1.0, -1.0, 0.0}) {
      const BossLook look = ChooseFinalBossLook(Boss(EnemyKind::Pyrrin, c.state, c.t, vx));
      const std::string where =
          "state " + std::to_string(c.state) + ", t " + std::to_string(c.t) + ", vx " + std::to_string(vx);
      EXPECT_EQ(look.picture, c.picture) << where;
      EXPECT_EQ(look.raise, c.raise) << where;
      EXPECT_EQ(look.mirrored, c.againstVx ? !(vx < 0) : !(vx > 0)) << where;
      EXPECT_EQ(look.ownAlpha, kOpaque);
    }
  EXPECT_EQ(ChooseFinalBossLook(Boss(EnemyKind::Pyrrin, 10, 0, 1)).picture, kNone);
}

// The idle compares centres where the boss's own rules use the edge test: with her centre 10
// pixels right of its centre it stands unmirrored, yet its wave, aimed by the edge test, is
// mirrored.
TEST(FinalBossLook, IdleFacesHerByCentresWhileTheWaveFollowsTheEdgeTest) {
  EnemyRecord& e = LoadBossArena(10, EnemyKind::Pyrrin);
  e.x = 150;
  PutHeroineCentreAt(165 + 10);
  BossLook idle = ChooseFinalBossLook(e);
  EXPECT_EQ(idle.picture, 85);
  EXPECT_EQ(idle.raise, 20);
  EXPECT_FALSE(idle.mirrored);
  bossSequenceCounter = 1;
  idle = ChooseFinalBossLook(e);
  EXPECT_EQ(idle.picture, 92);
  EXPECT_EQ(idle.raise, 40);
  bossSequenceCounter = 0;
  e.state = 1;
  UpdateFinalBoss(0);
  EXPECT_EQ(e.vx, -1);
  EXPECT_TRUE(ChooseFinalBossLook(e).mirrored);

  PutHeroineCentreAt(165);
  e.state = 0;
  EXPECT_TRUE(ChooseFinalBossLook(e).mirrored) << "level centres count as left";
}

class BossSprites : public BossSpriteTest {
 protected:
  static EnemyRecord& Slot0(EnemyKind kind, int state, int t, double vx) {
    world::enemies[0] = Boss(kind, state, t, vx);
    world::enemies[0].x = 100.7;
    world::enemies[0].y = 80.2;
    return world::enemies[0];
  }
};

TEST_F(BossSprites, StageThreeStandsOnItsBoxCentredAndMirrorsByVx) {
  PutMarked(71, 41, 50, {200, 0, 0});
  cameraX = 50;
  cameraY = 20;
  Slot0(EnemyKind::Dralune, 0, 0, 1);
  DrawStage3Boss(0);
  Box b = Drawn();
  // trunc(100.7 + 15 - 20 - 50) and trunc(80.2 + 40 - 50 - 20).
  EXPECT_EQ(b.x0, 45);
  EXPECT_EQ(b.y0, 50);
  EXPECT_EQ(b.x1, 45 + 40);
  EXPECT_EQ(b.y1, 50 + 49);
  EXPECT_EQ(PixelAt(b.x0, b.y0), kWhite) << "as stored";

  Fill(background);
  world::enemies[0].vx = -1;
  DrawStage3Boss(0);
  b = Drawn();
  EXPECT_EQ(b.x0, 45);
  EXPECT_EQ(PixelAt(b.x1, b.y0), kWhite) << "mirrored in place";
}

TEST_F(BossSprites, FinalBossTopStandsTwentyOrFortyAboveTheBox) {
  PutMarked(85, 36, 60, {0, 200, 0});
  PutMarked(92, 36, 80, {0, 0, 200});
  cameraX = 50;
  cameraY = 20;
  player.x = 300;  // right of the boss: the idle stands as stored
  Slot0(EnemyKind::Pyrrin, 0, 5, -1);
  DrawFinalBoss(0);
  Box b = Drawn();
  EXPECT_EQ(b.x0, 47);  // trunc(100.7 + 15 - 18 - 50)
  EXPECT_EQ(b.y0, 40);  // trunc(80.2 - 20 - 20)
  EXPECT_EQ(b.y1, 40 + 59);
  EXPECT_EQ(PixelAt(b.x0, b.y0), kWhite);

  Fill(background);
  bossSequenceCounter = 1;
  DrawFinalBoss(0);
  b = Drawn();
  EXPECT_EQ(b.y0, 20);
  EXPECT_EQ(b.y1, 20 + 79);

  // The air dash keeps the ground frame's 20 while it hangs in the air.
  PutMarked(86, 36, 60, {0, 200, 0});
  Fill(background);
  Slot0(EnemyKind::Pyrrin, 8, 3, 5);
  DrawFinalBoss(0);
  EXPECT_EQ(Drawn().y0, 40);
  EXPECT_EQ(headless::BlanksWaited(), 0) << "only the stage-3 boss waits";
}

TEST_F(BossSprites, StageThreeWaitsOneRefreshPerDrawingEvenWhenNothingShows) {
  PutMarked(71, 30, 40, {200, 0, 0});
  const struct { int state, t, dead, hurtTimer; } cases[] = {{0, 0, 0, 0}, {10, 4, 0, 0}, {0, 0, 1, 1}, {10, 9, 1, 1}};
  int waits = 0;
  for (const auto& c : cases) {
    EnemyRecord& e = Slot0(EnemyKind::Dralune, c.state, c.t, 1);
    e.dead = c.dead;
    e.hurtTimer = c.hurtTimer;
    Fill(background);
    DrawStage3Boss(0);
    EXPECT_EQ(headless::BlanksWaited(), ++waits) << "state " << c.state;
    EXPECT_EQ(ChangedPixels() > 0, c.state != 10) << "state " << c.state;
  }
  // The enemy drawing dispatches to it: one more refresh.
  enemyCount = 1;
  DrawEnemies();
  EXPECT_EQ(headless::BlanksWaited(), waits + 1);
  enemyCount = 0;
}

// The hit flash and the death fade, unless a fade of the boss's own replaces them.
TEST_F(BossSprites, OwnFadesReplaceTheFlashAndTheDeathFade) {
  const Rgb red{200, 0, 0};
  PutImage(enemyImages[enemy_image::kDraluneStand], 30, 40, red);
  PutImage(enemyImages[enemy_image::kDraluneWalk], 30, 40, red);
  const struct {
    int state, t, hurt, dead, hurtTimer;
    Rgb expected;
  } cases[] = {
      {0, 0, 1, 0, 0, AddOver(red, {40, 80, 120}, 255)},
      {0, 0, 1, 1, 10, AlphaOver(red, {40, 80, 120}, 127)},
      {8, 0, 1, 0, 0, red},
      {8, 10, 1, 1, 1, AlphaOver(red, {40, 80, 120}, 127)},
      {8, 15, 0, 1, 1, AlphaOver(red, {40, 80, 120}, 63)},
      {9, 4, 1, 0, 0, AlphaOver(red, {40, 80, 120}, 102)},
      {9, 12, 1, 1, 1, red},
  };
  for (const auto& c : cases) {
    EnemyRecord& e = Slot0(EnemyKind::Dralune, c.state, c.t, 1);
    e.hurt = c.hurt;
    e.dead = c.dead;
    e.hurtTimer = c.hurtTimer;
    Fill(background);
    DrawStage3Boss(0);
    EXPECT_EQ(PixelAt(100 + 10, 100), c.expected) << "state " << c.state << ", t " << c.t;
  }
  // Blending is off again afterwards.
  Fill(background);
  DrawImage(0, 0, enemyImages[enemy_image::kDraluneStand].handle, 1);
  EXPECT_EQ(PixelAt(5, 5), red);

  // The final boss has no fade of its own.
  PutImage(enemyImages[enemy_image::kPyrrinSlash1], 30, 40, red);
  EnemyRecord& e = Slot0(EnemyKind::Pyrrin, 2, 5, 1);
  e.hurt = 1;
  Fill(background);
  DrawFinalBoss(0);
  EXPECT_EQ(PixelAt(110, 60), AddOver(red, {40, 80, 120}, 255));
}

}  // namespace
