// The rules every boss shares: the idle that counts only in play, the heroine's side, the
// animation cycle, and the jump step with its wall probe under the feet and its landing.
#include <gtest/gtest.h>

#include <cmath>

#include "simulation/boss_common.h"
#include "simulation/player.h"
#include "state/asset_tables.h"
#include "state/run_values.h"
#include "tests/support/boss_arena.h"
#include "tests/support/world_harness.h"

namespace {

using testing_support::CountSound;
using testing_support::LoadBossArena;
using testing_support::PutHeroineCentreAt;

constexpr int kStage2BossScene = 6;

TEST(BossCommon, IdleCountsOnlyInPlay) {
  EnemyRecord& boss = LoadBossArena(kStage2BossScene, EnemyKind::Vesko);
  const StagePhase phases[] = {StagePhase::Intro,   StagePhase::Playing,      StagePhase::Dying,
                               StagePhase::Cleared, StagePhase::BossEntrance, StagePhase::BossDefeated};
  for (StagePhase phase : phases) {
    boss.stateTimer = 7;
    SetPhase(phase);
    CountBossIdle(boss);
    EXPECT_EQ(boss.stateTimer, phase == StagePhase::Playing ? 8 : 7) << static_cast<int>(phase);
  }
}

TEST(BossCommon, HeroineRightOnlyWhenHerCentreIsStrictlyRight) {
  EnemyRecord& boss = LoadBossArena(kStage2BossScene, EnemyKind::Vesko);
  const double centre = boss.x + boss.width / 2;  // 287
  PutHeroineCentreAt(centre);
  EXPECT_FALSE(HeroineRightOfBoss(boss));
  PutHeroineCentreAt(centre + 0.5);
  EXPECT_TRUE(HeroineRightOfBoss(boss));
  // An odd width: the integer half, so 15 wide gives 7.
  world::player.width = 15;
  world::player.x = centre - 7;
  EXPECT_FALSE(HeroineRightOfBoss(boss));
  world::player.x = centre - 6.9;
  EXPECT_TRUE(HeroineRightOfBoss(boss));
}

TEST(BossCommon, AnimTimerCyclesThroughTwentyFiveValues) {
  EnemyRecord boss{};
  for (int i = 0; i < 24; ++i) AdvanceBossAnimTimer(boss);
  EXPECT_EQ(boss.animTimer, 24);
  AdvanceBossAnimTimer(boss);
  EXPECT_EQ(boss.animTimer, 0);
  boss.animTimer = 40;  // out of the cycle: back to its start
  AdvanceBossAnimTimer(boss);
  EXPECT_EQ(boss.animTimer, 0);
}

TEST(BossCommon, JumpRisesFallsAndLandsOnTheFloorWithTheStateEnd) {
  EnemyRecord& boss = LoadBossArena(kStage2BossScene, EnemyKind::Vesko);
  ASSERT_EQ(boss.y + boss.height, 192);
  boss.x = 100;
  boss.vx = -2;
  boss.vy = -8;
  int frames = 0;
  bool landed = false;
  double highest = boss.y;
  // The first step meets the floor row under the feet: the boss takes off without a sideways
  // move, as a step on the ground reads that row as a wall.
  landed = BossJumpStep(0, 0.4);
  ++frames;
  EXPECT_EQ(boss.x, 100);
  while (!landed && frames < 200) {
    landed = BossJumpStep(0, 0.4);
    highest = std::min(highest, boss.y);
    ++frames;
  }
  ASSERT_TRUE(landed);
  EXPECT_LT(highest, 142 - 70);
  EXPECT_LT(boss.x, 100);
  EXPECT_EQ(boss.y + boss.height, 192);
  EXPECT_EQ(boss.vy, 0);
  EXPECT_EQ(boss.stateTimer, 150);
  EXPECT_EQ(CountSound(sound::kLand), 1);
}

TEST(BossCommon, JumpStopsAtTheWallsOfTheMap) {
  EnemyRecord& boss = LoadBossArena(kStage2BossScene, EnemyKind::Vesko);
  boss.x = 3;
  boss.y = 100;  // in the air
  boss.vx = -6;
  boss.vy = 0;
  BossJumpStep(0, 0.4);
  EXPECT_EQ(boss.x, 3);  // the border column lies within 6 pixels: no move
  EXPECT_EQ(boss.y, 100);
  EXPECT_DOUBLE_EQ(boss.vy, 0.4);
  boss.vx = 6;
  BossJumpStep(0, 0.4);
  EXPECT_EQ(boss.x, 9);
}

TEST(BossCommon, LandingEndValueIsTheStates) {
  EnemyRecord& boss = LoadBossArena(kStage2BossScene, EnemyKind::Vesko);
  boss.y = 141.5;
  boss.vy = 3;
  EXPECT_TRUE(BossJumpFall(0, 0.4, 200));
  EXPECT_EQ(boss.stateTimer, 200);
  EXPECT_EQ(boss.y, 142);  // truncated, then lowered onto the floor
}

}  // namespace
