/*
 * Tests ResetStage as called through EnterScene once the scene, checkpoint and map size are set.
 * It checks where the heroine starts for each scene and checkpoint, where the camera starts, and
 * when her life is kept or refilled. It also checks which pools, player fields, input flags and
 * counters the entry resets and which it leaves as they were.
 */
#include <gtest/gtest.h>

#include "simulation/effects.h"
#include "simulation/enemy_shots.h"
#include "simulation/items.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "simulation/stage_setup.h"
#include "state/camera.h"
#include "state/input.h"
#include "state/run_values.h"
#include "tests/support/world_harness.h"

namespace {

using namespace testing_support;
using world::player;

// ResetStage reads all four values, so each is set before it is called.
void EnterScene(SceneId id, int cp, int rows, int columns) {
  SetScene(id);
  checkpoint = cp;
  mapRows = rows;
  mapColumns = columns;
  ResetStage();
}

// Boss maps, 15 by 20, start her at (32, 127) for every checkpoint. Only Stage 4 has a third
// checkpoint, and Title and ClearResult never move her.
TEST(StageSetup, StartPositionsBySceneAndCheckpoint) {
  const struct {
    SceneId scene;
    int rows, columns;
    double x[3], y[3];  // by checkpoint; a negative x: left where she was
  } table[] = {
      {SceneId::Stage1, 50, 300, {32, 2512, -1}, {687, 463, -1}},
      {SceneId::Stage2, 20, 436, {32, 3392, -1}, {223, 143, -1}},
      {SceneId::Stage3, 30, 410, {32, 3072, -1}, {319, 367, -1}},
      {SceneId::Stage4, 100, 300, {32, 2832, 4560}, {1487, 1439, 143}},
      {SceneId::Stage1Boss, 15, 20, {32, 32, 32}, {127, 127, 127}},
      {SceneId::Stage2Boss, 15, 20, {32, 32, 32}, {127, 127, 127}},
      {SceneId::Stage3Boss, 15, 20, {32, 32, 32}, {127, 127, 127}},
      {SceneId::FinalBoss, 15, 20, {32, 32, 32}, {127, 127, 127}},
      {SceneId::Title, 0, 0, {-1, -1, -1}, {-1, -1, -1}},
      {SceneId::ClearResult, 0, 0, {-1, -1, -1}, {-1, -1, -1}},
  };
  for (const auto& t : table)
    for (int cp = 0; cp < 3; ++cp) {
      SCOPED_TRACE(testing::Message() << "scene " << static_cast<int>(t.scene) << " checkpoint " << cp);
      ResetWorld();
      // Odd starting values and phase 3 are set so that a kept position and the reset of the phase
      // both show.
      player.x = 1111.5;
      player.y = 222.25;
      stagePhase = 3;
      EnterScene(t.scene, cp, t.rows, t.columns);
      EXPECT_DOUBLE_EQ(player.x, t.x[cp] < 0 ? 1111.5 : t.x[cp]);
      EXPECT_DOUBLE_EQ(player.y, t.y[cp] < 0 ? 222.25 : t.y[cp]);
      EXPECT_EQ(stagePhase, 0);
      EXPECT_EQ(player.width, 16);
      EXPECT_EQ(player.height, 43);
      EXPECT_EQ(player.timeGauge, 9000);
      EXPECT_EQ(player.hp, 8);
      if (t.rows == 15) {
        EXPECT_DOUBLE_EQ(cameraXPrecise, 0);
      }
    }
}

// e is her x plus the focus offset 8, and the expected camera is e - 128; for e = 40 that comes
// out as 0.
TEST(StageSetup, CameraStartsOnItsTargetForAHeroineFacingRight) {
  const struct {
    SceneId scene;
    int cp, rows, columns;
    double camera;
  } cases[] = {
      {SceneId::Stage1, 0, 50, 300, 0},      // e = 40
      {SceneId::Stage1, 1, 50, 300, 2392},   // e = 2520
      {SceneId::Stage4, 2, 100, 300, 4440},  // e = 4568, within (300 - 12) * 16 = 4608: e - 128
  };
  for (const auto& c : cases) {
    ResetWorld();
    // These are nonzero so that their reset to 0 shows.
    cameraX = 77;
    cameraY = 88;
    EnterScene(c.scene, c.cp, c.rows, c.columns);
    EXPECT_DOUBLE_EQ(cameraXPrecise, c.camera);
    EXPECT_EQ(cameraX, 0);
    EXPECT_EQ(cameraY, 0);
    EXPECT_EQ(cameraFocusOffsetX, 8);
    EXPECT_EQ(cameraFocusOffsetY, 21);
  }
}

// keepLifeOnEntry spares her life for one entry and is cleared by that entry. In boss-rush mode
// the entry keeps her life as well.
TEST(StageSetup, LifeKeptOnceAfterAClearAndNeverRefilledInBossRush) {
  ResetWorld();
  player.hp = 3;
  keepLifeOnEntry = 1;
  EnterScene(SceneId::Stage1Boss, 0, 15, 20);
  EXPECT_EQ(player.hp, 3);
  EXPECT_EQ(keepLifeOnEntry, 0);
  EnterScene(SceneId::Stage1Boss, 0, 15, 20);  // the restart after a death
  EXPECT_EQ(player.hp, 8);

  player.hp = 2;
  bossRushMode = 1;
  EnterScene(SceneId::Stage2Boss, 0, 15, 20);
  EXPECT_EQ(player.hp, 2);
}

// Each field gets a value unlike its reset value, so the checks can tell what the entry resets
// from what it leaves alone.
TEST(StageSetup, ClearsPoolsAndControlsButKeepsWhatItDoesNotName) {
  ResetWorld();
  for (auto& s : enemyShots) s.active = 1;
  for (auto& i : world::items) i.active = 1;
  player.knives[0].active = 1;
  player.knives[1].active = 1;
  world::effects[4].active = 1;
  world::effects[4].age = 7;
  player.points = 42;
  player.idleAnim = 9;
  player.hurt = 1;
  player.hurtTimer = 50;
  player.controlLock = 1;
  player.timeStopActive = 1;
  player.timeGauge = 10;
  player.vy = 33;
  player.airborne = 1;
  player.moveDir = 0;
  player.facing = 0;
  riseFrames = 31;
  jumpBuffer = 12;
  groundFrames = 30;
  input.left = input.right = 1;
  livesLeft = -4;

  // A stage entry frees every shot and ends the hurt state, control lock and time stop. It refills
  // the gauge and turns her to face and move right. Points, animation, jump counters and effects
  // keep their values.
  EnterScene(SceneId::Stage2, 0, 20, 436);
  for (const auto& s : enemyShots) ASSERT_EQ(s.active, 0);
  // Only the heart the set-up places, in the first slot, is left active.
  EXPECT_EQ(world::items[0].active, 1);
  for (int i = 1; i < kItemSlots; ++i) ASSERT_EQ(world::items[i].active, 0) << i;
  EXPECT_EQ(player.knives[0].active, 0);
  EXPECT_EQ(player.knives[1].active, 1);  // never used, never cleared
  EXPECT_EQ(world::effects[4].active, 1);
  EXPECT_EQ(world::effects[4].age, 7);
  EXPECT_EQ(player.points, 42);
  EXPECT_EQ(player.idleAnim, 9);
  EXPECT_EQ(riseFrames, 31);
  EXPECT_EQ(jumpBuffer, 12);
  EXPECT_EQ(groundFrames, 30);
  EXPECT_EQ(player.hurt, 0);
  EXPECT_EQ(player.hurtTimer, 0);
  EXPECT_EQ(player.controlLock, 0);
  EXPECT_EQ(player.timeStopActive, 0);
  EXPECT_EQ(player.timeGauge, 9000);
  EXPECT_DOUBLE_EQ(player.vy, 0);
  EXPECT_EQ(player.airborne, 0);
  EXPECT_EQ(player.moveDir, 1);
  EXPECT_EQ(player.facing, 1);
  EXPECT_DOUBLE_EQ(player.walkSpeed, 2.0);
  EXPECT_EQ(player.knifeCount, 2);
  EXPECT_EQ(input.left, 0);
  EXPECT_EQ(input.right, 0);
  EXPECT_EQ(livesLeft, -4);

  // A stage entry leaves livesLeft as it was; entering Title sets it to 3.
  EnterScene(SceneId::Title, 0, 0, 0);
  EXPECT_EQ(livesLeft, 3);
}

}  // namespace
