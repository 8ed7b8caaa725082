// Long fights of the stage-3 and final bosses through the whole world update, the heroine kept
// alive and walking to and fro: every state comes up, the boss stays near the room, nothing turns
// into NaN, and no landing repeats frame after frame (a state that could never leave its landing
// would thud every frame).
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "simulation/boss_common.h"
#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"
#include "simulation/player.h"
#include "state/asset_tables.h"
#include "state/run_values.h"
#include "tests/support/boss_arena.h"
#include "tests/support/world_harness.h"

namespace {

using namespace testing_support;
using world::player;

TEST(LateBossFights, LongFightsStayInTheRoomAndVisitEveryState) {
  const struct {
    SceneId scene;
    EnemyKind kind;
    std::set<int> states;
  } bosses[] = {
      {SceneId::Stage3Boss, EnemyKind::Dralune, {0, 1, 2, 3, 5, 6, 7, 8, 9, 10}},
      {SceneId::FinalBoss, EnemyKind::Pyrrin, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  constexpr int kFrames = 6000;
  for (const auto& b : bosses)
    for (int rush : {0, 1}) {
      std::set<int> seen;
      for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(b.kind) << ", rush " << rush << ", seed "
                                        << seed);
        EnemyRecord& boss = LoadBossArena(static_cast<int>(b.scene), b.kind, 32, seed);
        bossRushMode = rush;
        int landingRun = 0, longestLandingRun = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
          player.hp = 8;
          const std::size_t before = SoundLog().size();
          // Walks right for two seconds, then left, jumping now and then; her landings thud too.
          const unsigned walk = (frame / 120) % 2 ? kLeft : kRight;
          const unsigned keys = walk | (frame % 97 < 10 ? unsigned{kJump} : 0u);
          StepWorld(keys);
          ASSERT_EQ(boss.active, 1) << frame;
          ASSERT_TRUE(std::isfinite(boss.x) && std::isfinite(boss.y) && std::isfinite(boss.vx) &&
                      std::isfinite(boss.vy))
              << frame;
          ASSERT_GE(boss.x, -110) << frame;
          ASSERT_LE(boss.x, 430) << frame;
          ASSERT_GE(boss.y, -60) << frame;
          ASSERT_LE(boss.y, 200) << frame;
          seen.insert(boss.state);
          bool landed = false;
          for (std::size_t i = before; i < SoundLog().size(); ++i) landed |= SoundLog()[i] == sound::kLand;
          landingRun = landed ? landingRun + 1 : 0;
          longestLandingRun = std::max(longestLandingRun, landingRun);
        }
        EXPECT_LE(longestLandingRun, 2);
      }
      EXPECT_EQ(seen, b.states) << "kind " << static_cast<int>(b.kind) << ", rush " << rush;
    }
}

}  // namespace
