// The stage-1 and stage-2 bosses' sprites: the frame, centring picture, facing and own fade of
// every state and timer boundary, where the frame lands on screen, and the bosses' fades against
// the hit flash and the death fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/image_store.h"
#include "platform/draw.h"
#include "platform/headless/headless.h"
#include "rendering/boss_sprites_12.h"
#include "rendering/enemy_sprites.h"
#include "simulation/boss_common.h"
#include "simulation/enemies.h"
#include "simulation/player.h"
#include "state/asset_tables.h"
#include "state/camera.h"
#include "tests/support/boss_sprite_fixture.h"
#include "tests/support/render_fixture.h"

namespace {

using namespace testing_support;
using world::player;

constexpr int kNone = BossLook::kNoPicture;
constexpr int kOpaque = BossLook::kNoOwnBlend;

// A boss whose centre x is 120 (box 40 wide at 100); heroine to the right unless told.
EnemyRecord Boss(int state, int t, double vx = 0, int animTimer = 0) {
  EnemyRecord e{};
  e.x = 100;
  e.y = 80;
  e.width = 40;
  e.height = 60;
  e.active = 1;
  e.state = state;
  e.stateTimer = t;
  e.vx = vx;
  e.animTimer = animTimer;
  return e;
}

void HeroineRight(bool right) {
  player = PlayerState{};
  player.width = 16;
  player.x = right ? 200 : 20;
}

struct Row {
  int state, t;
  int picture, centreOn;
  bool mirroredWhenRight;  // the heroine right of the boss, vx 1
  bool mirroredWhenLeft;   // the heroine left of the boss, vx -1
  int alpha;
};

void CheckRows(BossLook (*choose)(const EnemyRecord&), const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    for (bool right : {true, false}) {
      HeroineRight(right);
      const BossLook look = choose(Boss(r.state, r.t, right ? 1 : -1));
      const std::string where =
          "state " + std::to_string(r.state) + ", t " + std::to_string(r.t) + (right ? ", her right" : ", her left");
      EXPECT_EQ(look.picture, r.picture) << where;
      EXPECT_EQ(look.centreOn, r.centreOn) << where;
      if (r.picture != kNone) {
        EXPECT_EQ(look.mirrored, right ? r.mirroredWhenRight : r.mirroredWhenLeft) << where;
      }
      EXPECT_EQ(look.ownAlpha, r.alpha) << where;
    }
  }
}

// Toward her: as stored when she is right, mirrored when left. Away: the opposite. Both vx and
// the side agree in these rows, so "by vx" reads like toward.
constexpr bool T = false;  // as stored with her right
constexpr bool M = true;

TEST(Stage1BossLook, FrameCentringFacingAndFadeAtEveryBoundary) {
  const int stand1 = 32, shot1 = 33, s20 = 34, s21 = 35, s22 = 36;
  const int tossin0 = 37, tossin1 = 38, tossin2 = 39, jump = 44;
  // The frames either side of a boundary share a row.
  // clang-format off
  CheckRows(ChooseStage1BossLook, {
      {0, 0, stand1, stand1, T, M, kOpaque},
      {1, 14, stand1, kNone, T, M, kOpaque},  {1, 15, s20, kNone, T, M, kOpaque},
      {1, 19, s20, kNone, T, M, kOpaque},     {1, 20, s21, kNone, T, M, kOpaque},
      {1, 22, s21, kNone, T, M, kOpaque},     {1, 23, s22, kNone, T, M, kOpaque},
      {1, 39, s22, kNone, T, M, kOpaque},
      // Turned away for ten frames.
      {1, 40, s20, kNone, M, T, kOpaque},     {1, 44, s20, kNone, M, T, kOpaque},
      {1, 45, stand1, s20, M, T, kOpaque},    {1, 49, stand1, s20, M, T, kOpaque},
      {1, 50, stand1, stand1, T, M, kOpaque},
      {2, 49, jump, stand1, T, M, kOpaque},   {2, 50, shot1, stand1, T, M, kOpaque},
      {2, 109, shot1, stand1, T, M, kOpaque}, {2, 110, stand1, stand1, T, M, kOpaque},
      {3, 9, stand1, stand1, T, M, kOpaque},  {3, 10, shot1, stand1, T, M, kOpaque},
      {3, 229, shot1, stand1, T, M, kOpaque}, {3, 230, stand1, stand1, T, M, kOpaque},
      {7, 9, stand1, stand1, T, M, kOpaque},  {7, 10, shot1, stand1, T, M, kOpaque},
      {7, 230, stand1, stand1, T, M, kOpaque},
      {4, 29, tossin0, kNone, T, M, kOpaque}, {4, 30, tossin1, kNone, T, M, kOpaque},
      {4, 99, tossin1, kNone, T, M, kOpaque}, {4, 100, tossin2, kNone, T, M, kOpaque},
      {4, 105, tossin2, kNone, T, M, kOpaque}, {4, 106, stand1, stand1, T, M, kOpaque},
      // The fades: out over 20 frames where it stands, in over 10 where it reappears.
      {5, 0, stand1, kNone, T, M, 255},       {5, 1, stand1, kNone, T, M, 242},
      {5, 2, s20, kNone, T, M, 229},          {5, 6, s20, kNone, T, M, 178},
      {5, 7, s21, kNone, T, M, 165},          {5, 9, s21, kNone, T, M, 140},
      {5, 10, s22, kNone, T, M, 127},         {5, 14, s22, kNone, T, M, 76},
      {5, 15, s20, kNone, M, T, 63},          {5, 19, s20, kNone, M, T, 12},
      {5, 20, stand1, s20, M, T, 0},          {5, 24, stand1, s20, M, T, -51},
      {5, 25, stand1, stand1, T, M, -63},     {5, 29, stand1, stand1, T, M, -114},
      {6, 0, stand1, kNone, T, M, 0},         {6, 5, s20, kNone, T, M, 127},
      {6, 10, s22, kNone, T, M, 255},         {6, 20, stand1, s20, M, T, 510},
      {8, 0, kNone, kNone, T, T, kOpaque},    {-1, 0, kNone, kNone, T, T, kOpaque},
  });
  // clang-format on
}

TEST(Stage1BossLook, LoopsFollowTheAnimationCounterAndTheRushItsVx) {
  HeroineRight(true);
  for (int a = 0; a <= 24; ++a) {
    const int want = a % 24 < 12 ? 32 : 42;
    EXPECT_EQ(ChooseStage1BossLook(Boss(0, 3, 0, a)).picture, want) << a;
    EXPECT_EQ(ChooseStage1BossLook(Boss(3, 20, 0, a)).picture, a % 24 < 12 ? 33 : 43) << a;
  }
  // The rush faces its way of travel whichever side she is on; vx 0 is mirrored.
  for (bool right : {true, false}) {
    HeroineRight(right);
    EXPECT_FALSE(ChooseStage1BossLook(Boss(4, 40, 15)).mirrored);
    EXPECT_TRUE(ChooseStage1BossLook(Boss(4, 40, -15)).mirrored);
    EXPECT_TRUE(ChooseStage1BossLook(Boss(4, 120, 0)).mirrored);
  }
  // Level centres: mirrored.
  player.x = 120 - 8;
  EXPECT_TRUE(ChooseStage1BossLook(Boss(0, 0)).mirrored);
  player.x = 120 - 7.5;
  EXPECT_FALSE(ChooseStage1BossLook(Boss(0, 0)).mirrored);
}

TEST(Stage2BossLook, FrameCentringFacingAndFadeAtEveryBoundary) {
  const int stand1 = 45, stand2 = 46, stand3 = 47, jump1 = 48, jump2 = 52;
  const int k1 = 49, k15 = 55, k2 = 50, k3 = 51, k35 = 56, k4 = 53, fall = 54;
  bossLastPick = 0;
  // The frames either side of a boundary share a row.
  // clang-format off
  CheckRows(ChooseStage2BossLook, {
      {0, 5, stand1, kNone, T, M, kOpaque},
      {3, 19, stand2, kNone, T, M, kOpaque},  {3, 20, jump1, kNone, T, M, kOpaque},
      {5, 0, stand2, kNone, T, M, kOpaque},   {11, 25, jump1, kNone, T, M, kOpaque},
      {6, 0, jump2, kNone, T, T, 255},        {6, 5, jump2, kNone, T, T, 127},
      {6, 10, jump2, kNone, T, T, 0},         {6, 30, jump2, kNone, T, T, -510},
      {7, 1, k4, kNone, T, M, kOpaque},       {7, 2, k35, kNone, T, M, kOpaque},
      {7, 3, k35, kNone, T, M, kOpaque},      {7, 4, k3, kNone, T, M, kOpaque},
      {7, 7, k3, kNone, T, M, kOpaque},       {7, 8, k15, kNone, M, T, kOpaque},
      {7, 9, k15, kNone, M, T, kOpaque},      {7, 10, fall, k2, T, M, kOpaque},
      {8, 0, k1, kNone, T, M, kOpaque},       {8, 1, k15, kNone, T, M, kOpaque},
      {8, 2, k2, k1, T, M, kOpaque},          {8, 3, k2, k1, T, M, kOpaque},
      {8, 4, k15, kNone, M, T, kOpaque},      {8, 5, k15, kNone, M, T, kOpaque},
      {12, 6, k3, kNone, T, M, kOpaque},      {12, 7, k3, kNone, T, M, kOpaque},
      {12, 8, k35, kNone, T, M, kOpaque},     {12, 9, k35, kNone, T, M, kOpaque},
      {12, 10, k4, kNone, T, M, kOpaque},     {12, 11, k4, kNone, T, M, kOpaque},
      {12, 12, jump1, kNone, T, M, kOpaque},
      {10, 3, jump1, stand3, T, M, kOpaque},
      {13, 0, kNone, kNone, T, T, kOpaque},
  });
  // clang-format on
}

TEST(Stage2BossLook, IdleAfterTheDiveOrTheDropStandsAsStoredAndLeapsPickByVx) {
  for (int pick : {0, 1, 2, 3, 4}) {
    bossLastPick = pick;
    HeroineRight(false);
    const BossLook look = ChooseStage2BossLook(Boss(0, 10));
    const bool stored = pick == 1 || pick == 3;
    EXPECT_EQ(look.picture, stored ? 47 : 45) << pick;
    EXPECT_EQ(look.mirrored, !stored) << pick;
  }
  bossLastPick = 0;
  // Level centres count as left: mirrored.
  player.x = 120 - 8;
  EXPECT_TRUE(ChooseStage2BossLook(Boss(0, 10)).mirrored);
  player.x = 120 - 7.5;
  EXPECT_FALSE(ChooseStage2BossLook(Boss(0, 10)).mirrored);
  const struct {
    double vx;
    int picture;
    bool mirrored;
  } leaps[] = {{-1.9, 70, true}, {-2.0, 48, true}, {1.99, 70, false}, {2.0, 48, false}, {0, 70, true}};
  for (int state : {1, 2, 4})
    for (const auto& l : leaps) {
      const BossLook look = ChooseStage2BossLook(Boss(state, 7, l.vx));
      EXPECT_EQ(look.picture, l.picture) << state << " " << l.vx;
      EXPECT_EQ(look.mirrored, l.mirrored) << state << " " << l.vx;
    }
  // The sky drop is unseen only while it waits with vy exactly 0.
  EnemyRecord e = Boss(9, 30, 60);
  EXPECT_EQ(ChooseStage2BossLook(e).ownAlpha, 0);
  e.vy = 10;
  EXPECT_EQ(ChooseStage2BossLook(e).ownAlpha, kOpaque);
  EXPECT_EQ(ChooseStage2BossLook(e).picture, 54);
  EXPECT_FALSE(ChooseStage2BossLook(e).mirrored);
}

class Boss12Sprites : public BossSpriteTest {
 protected:
  void SetUp() override {
    BossSpriteTest::SetUp();
    HeroineRight(true);
  }
  static EnemyRecord& Slot0(int state, int t, double vx, int width) {
    world::enemies[0] = Boss(state, t, vx);
    world::enemies[0].x = 100.7;
    world::enemies[0].y = 80.2;
    world::enemies[0].width = width;
    return world::enemies[0];
  }
};

TEST_F(Boss12Sprites, PlacedOnTheCentringPictureTopAlignedOrTenHigher) {
  cameraX = 50;
  cameraY = 20;
  // Stage 1, ice wave t 45: stand1 (46 wide) centred on shot2-0 (60 wide), turned away.
  PutMarked(32, 46, 60, {200, 0, 0});
  PutMarked(34, 60, 60, {0, 200, 0});
  Slot0(1, 45, 0, 40);
  DrawStage1Boss(0);
  Box b = Drawn();
  EXPECT_EQ(b.x0, 40);  // trunc(100.7 + 20 - 30 - 50)
  EXPECT_EQ(b.x1, 40 + 45);
  EXPECT_EQ(b.y0, 60);  // trunc(80.2 - 20)
  EXPECT_EQ(PixelAt(b.x1, b.y0), kWhite) << "turned away from her: mirrored";

  // Stage 2, recovery hop: jump1 (36 wide) centred on stand3 (50 wide), 10 pixels higher.
  PutMarked(48, 36, 60, {0, 0, 200});
  PutMarked(47, 50, 60, {0, 0, 200});
  Fill(background);
  Slot0(10, 30, 4, 30);
  DrawStage2Boss(0);
  b = Drawn();
  EXPECT_EQ(b.x0, 40);  // trunc(100.7 + 15 - 25 - 50)
  EXPECT_EQ(b.y0, 50);  // trunc(80.2 - 20 - 10)
  EXPECT_EQ(PixelAt(b.x0, b.y0), kWhite) << "by vx, moving right: as stored";

  // A negative fractional screen x truncates toward zero.
  Fill(background);
  cameraX = 0;
  world::enemies[0].x = -25.5;
  DrawStage2Boss(0);
  EXPECT_EQ(Drawn().x0, 0);  // trunc(-25.5 + 15 - 25) = -35: clipped at the left edge
  EXPECT_EQ(Drawn().x1, -35 + 35);

  // Through the enemy drawing, by kind.
  Fill(background);
  world::enemies[0] = Boss(0, 0);
  world::enemies[0].kind = static_cast<int>(EnemyKind::Hoarel);
  enemyCount = 1;
  DrawEnemies();
  EXPECT_EQ(Drawn().x0, 97);  // 100 + 20 - 23
  enemyCount = 0;
  EXPECT_EQ(headless::BlanksWaited(), 0);
}

// The hit flash and the death fade, unless a fade of the boss's own replaces them.
TEST_F(Boss12Sprites, OwnFadesReplaceTheFlashAndTheDeathFade) {
  const Rgb red{200, 0, 0};
  for (int n : {enemy_image::kHoarelStand1, enemy_image::kHoarelShot2_0, enemy_image::kHoarelShot2_1,
                enemy_image::kHoarelShot2_2, enemy_image::kVeskoJump2, enemy_image::kVeskoFall})
    PutImage(enemyImages[n], 40, 60, red);
  const Rgb bg = background;
  const struct {
    bool stage2;
    int state, t, hurt, dead, hurtTimer;
    double vy;
    Rgb expected;
  } cases[] = {
      {false, 0, 0, 1, 0, 0, 0, AddOver(red, bg, 255)},
      {false, 0, 0, 1, 1, 10, 0, AlphaOver(red, bg, 127)},
      // Unseen from t 20 of the fade-out and at t 0 of the fade-in, whatever the hit or death.
      {false, 5, 20, 1, 0, 0, 0, bg},
      {false, 5, 29, 1, 1, 2, 0, bg},
      {false, 6, 0, 1, 1, 2, 0, bg},
      {false, 5, 10, 1, 0, 0, 0, AlphaOver(red, bg, 127)},
      {false, 6, 12, 1, 1, 18, 0, red},
      {true, 6, 5, 1, 0, 0, 0, AlphaOver(red, bg, 127)},
      {true, 9, 30, 1, 0, 0, 0, bg},
      {true, 9, 62, 1, 0, 0, 10, AddOver(red, bg, 255)},
  };
  for (const auto& c : cases) {
    EnemyRecord& e = Slot0(c.state, c.t, 1, 40);
    e.x = 100;
    e.y = 80;
    e.hurt = c.hurt;
    e.dead = c.dead;
    e.hurtTimer = c.hurtTimer;
    e.vy = c.vy;
    Fill(background);
    if (c.stage2)
      DrawStage2Boss(0);
    else
      DrawStage1Boss(0);
    EXPECT_EQ(PixelAt(120, 110), c.expected) << "state " << c.state << ", t " << c.t;
  }
  // Blending is off again afterwards.
  Fill(background);
  DrawImage(0, 0, enemyImages[enemy_image::kHoarelStand1].handle, 1);
  EXPECT_EQ(PixelAt(5, 5), red);
}

}  // namespace
