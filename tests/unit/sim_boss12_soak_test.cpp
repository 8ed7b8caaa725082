// Long fights of the first two bosses through the whole world update, in a normal run and in a
// boss rush, with the heroine kept alive so the fight stays in play: the boss keeps attacking,
// stays about the room, and nothing it or its shots hold turns into a non-number.
#include <gtest/gtest.h>

#include <cmath>

#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"
#include "simulation/player.h"
#include "state/run_values.h"
#include "tests/support/boss_arena.h"
#include "tests/support/world_harness.h"

namespace {

using testing_support::StepWorld;

TEST(Boss12Soak, LongFightsStayInTheRoomAndFinite) {
  struct Case {
    int scene;
    EnemyKind kind;
  };
  const Case cases[] = {{4, EnemyKind::Hoarel}, {6, EnemyKind::Vesko}};
  constexpr int kFrames = 8000;
  for (const Case& c : cases)
    for (int rush : {0, 1})
      for (unsigned seed : {3u, 11u}) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " rush " << rush << " seed " << seed);
        EnemyRecord& boss = testing_support::LoadBossArena(c.scene, c.kind, 32, seed);
        bossRushMode = rush;
        int stateChanges = 0;
        int previous = boss.state;
        bool ok = true;
        for (int f = 0; f < kFrames && ok; ++f) {
          world::player.hp = 8;
          // She walks to and fro across the room, so the bosses aim at her on both sides.
          StepWorld((f / 300) % 2 ? testing_support::kLeft : testing_support::kRight);
          ASSERT_TRUE(PhaseIs(StagePhase::Playing)) << f;
          stateChanges += boss.state != previous;
          previous = boss.state;
          ok = std::isfinite(boss.x) && std::isfinite(boss.y) && std::isfinite(boss.vx) && std::isfinite(boss.vy) &&
               boss.x > -110 && boss.x < 430 && boss.y > -60 && boss.y < 200;
          EXPECT_TRUE(ok) << "frame " << f << " at (" << boss.x << ", " << boss.y << ")";
          for (const ShotRecord& s : enemyShots)
            if (s.active == 1 &&
                !(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.vx) && std::isfinite(s.vy))) {
              ADD_FAILURE() << "shot kind " << s.kind << " not finite at frame " << f;
              ok = false;
              break;
            }
        }
        EXPECT_GT(stateChanges, kFrames / 200) << "the boss stopped attacking";
        EXPECT_EQ(boss.active, 1);
      }
}

}  // namespace
