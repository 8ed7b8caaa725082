/*
 * Tests the frame that StepWorld runs: an observer set with SetWorldStepObserver records each
 * WorldStep in order. The trace is compared with the steps each phase should run, with and without
 * a time stop. Other tests drive the heroine through held input flags or keys to see in which
 * phases she walks, reads the keyboard and falls. The last test checks how an enemy's hurt flag
 * times out while time is stopped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "simulation/combat.h"
#include "simulation/enemies.h"
#include "simulation/player.h"
#include "simulation/world_update.h"
#include "state/input.h"
#include "state/run_values.h"
#include "tests/support/world_harness.h"

namespace {

using namespace testing_support;
using world::player;

// Record takes no context, so the trace it appends to lives at namespace scope and is cleared
// before each traced frame.
std::vector<WorldStep> trace;
void Record(WorldStep step) { trace.push_back(step); }

// Runs one frame on a floored 10 by 5 map with three enemies. The observer is set only around
// StepWorld, so later steps append nothing to trace.
std::vector<WorldStep> TraceOneFrame(StagePhase phase, bool timeStopped) {
  ResetWorld();
  LoadFixtureMap({"          ", "          ", "          ", "          ", "##########"});
  PlaceHeroineOnFloor(60, 64);
  enemyCount = 3;
  world::enemies[1].active = 1;                         // only the one in play is checked
  world::enemies[0].dead = world::enemies[2].dead = 1;  // the activation keeps these out
  player.timeStopActive = timeStopped ? 1 : 0;
  SetPhase(phase);
  trace.clear();
  SetWorldStepObserver(Record);
  StepWorld();
  SetWorldStepObserver(nullptr);
  return trace;
}

TEST(WorldUpdate, PhaseTable) {
  using S = WorldStep;
  struct Row {
    StagePhase phase;
    bool readsInput, shotsHit, playerSteps;
  };
  const Row rows[] = {
      {StagePhase::Intro, false, false, false},       {StagePhase::Playing, true, true, true},
      {StagePhase::Dying, false, false, false},       {StagePhase::Cleared, false, false, true},
      {StagePhase::BossEntrance, false, false, true}, {StagePhase::BossDefeated, true, false, true},
  };
  for (const Row& row : rows)
    for (bool timeStopped : {false, true}) {
      SCOPED_TRACE(testing::Message() << "phase " << static_cast<int>(row.phase) << " stopped " << timeStopped);
      // Every frame shifts input, and the four bookkeeping steps run even in a time stop. Enemies,
      // shots and lifts move only without one. Shot hits need Playing, and effect lifetimes always
      // come last.
      std::vector<S> expected{S::ShiftInput};
      if (row.readsInput) expected.push_back(S::ReadInput);
      expected.insert(expected.end(),
                      {S::UpdateItems, S::UpdateEnemyActivation, S::EnemyChecks, S::UpdateLiftActivity});
      if (!timeStopped) expected.insert(expected.end(), {S::UpdateEnemies, S::UpdateEnemyShots, S::MoveLifts});
      if (row.shotsHit) expected.push_back(S::CheckShotsHitPlayer);
      if (row.playerSteps) expected.push_back(S::PlayerSteps);
      expected.push_back(S::UpdateEffectLifetimes);
      EXPECT_EQ(TraceOneFrame(row.phase, timeStopped), expected);
      // The enemy loop leaves currentEnemyIndex at enemyCount.
      EXPECT_EQ(currentEnemyIndex, enemyCount);
    }
}

// The scenes steer her through the held flags in the phases without an input read; in the
// phases with one, the keyboard decides.
TEST(WorldUpdate, HeldFlagsAndTheHeroineByPhase) {
  const struct {
    StagePhase phase;
    bool walksOnSceneFlag, walksOnKey, falls;
  } cases[] = {
      {StagePhase::Intro, false, false, false},      {StagePhase::Playing, false, true, true},
      {StagePhase::Dying, false, false, false},      {StagePhase::Cleared, true, false, true},
      {StagePhase::BossEntrance, true, false, true}, {StagePhase::BossDefeated, false, true, true},
  };
  for (const auto& c : cases) {
    const int phase = static_cast<int>(c.phase);
    ResetWorld();
    LoadFixtureMap({"          ", "          ", "          ", "          ", "##########"});
    PlaceHeroineOnFloor(60, 64);
    SetPhase(c.phase);
    input.right = 1;  // as the walk-out sets it
    // With no key pressed, a phase that reads input replaces the held flag with the keyboard. The
    // flag therefore moves her only in phases that step her without reading input.
    StepWorld(kNoKey);
    EXPECT_EQ(player.x != 60, c.walksOnSceneFlag) << phase;

    PlaceHeroineOnFloor(60, 64);
    input.right = 0;
    StepWorld(kRight);
    EXPECT_EQ(player.x != 60, c.walksOnKey) << phase;
    EXPECT_EQ(input.right == 1, c.walksOnKey) << phase;

    // She falls in the same phases whose trace has PlayerSteps.
    PlaceHeroine(60, 5);
    player.airborne = 1;
    StepWorld(kNoKey, 3);
    EXPECT_EQ(player.y != 5, c.falls) << phase;
  }
}

TEST(WorldUpdate, EnemyHurtFlagClearsAfterFiveFramesEvenInTimeStop) {
  ResetWorld();
  LoadFixtureMap({"          ", "##########"});
  PlaceHeroineOnFloor(60, 16);
  player.timeStopActive = 1;
  enemyCount = 4;
  auto& hit = world::enemies[0];
  auto& killed = world::enemies[1];
  auto& asleep = world::enemies[2];
  hit.active = killed.active = 1;
  hit.hurt = killed.hurt = asleep.hurt = 1;
  hit.hp = asleep.hp = 10;  // alive: a living enemy at 0 would be killed
  killed.dead = 1;
  asleep.x = 5000;  // far beyond the camera's windows
  // The timer counts frames while she is hurt, and the flag drops when it reaches 5 even though
  // time is stopped. The clearing therefore belongs to a step that a time stop still runs.
  for (int frame = 1; frame <= 5; ++frame) {
    StepWorld();
    EXPECT_EQ(hit.hurtTimer, frame);
    EXPECT_EQ(hit.hurt, frame < 5 ? 1 : 0) << frame;
  }
  StepWorld();
  EXPECT_EQ(hit.hurtTimer, 5);  // no longer hurt: the timer stops
  EXPECT_EQ(killed.hurt, 1);    // never cleared on a dead enemy, which left play at once
  EXPECT_EQ(killed.active, 0);
  EXPECT_EQ(asleep.hurt, 1);  // inactive: untouched until activated again
  EXPECT_EQ(asleep.hurtTimer, 0);
}

}  // namespace
