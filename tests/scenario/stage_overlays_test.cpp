// Pictures of what lies over the stage on the bundled data: the heads-up display of a boss rush
// and a fountain of gems with the ring of the kill that dropped it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/picture.h"
#include "platform/draw.h"
#include "platform/headless/headless.h"
#include "rendering/hud.h"
#include "shell/run_game.h"
#include "simulation/effects.h"
#include "simulation/enemies.h"
#include "simulation/items.h"
#include "simulation/player.h"
#include "state/run_values.h"
#include "tests/support/bundled_game.h"
#include "tests/support/golden.h"

namespace {

using testing_support::BundledGame;
using world::player;

// Fixture shared by both overlay tests: one bundled game is loaded for the whole suite, and each
// test starts from a reset scene.
class StageOverlays : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { game_ = std::make_unique<BundledGame>(); }
  static void TearDownTestSuite() { game_.reset(); }
  void SetUp() override {
    // Without the generated data neither picture can match, so the test is skipped instead of
    // failing.
    if (!game_->Loaded()) GTEST_SKIP() << "the bundled data set has not been generated";
    testing_support::ResetForScene();
  }
  static std::unique_ptr<BundledGame> game_;
};
std::unique_ptr<BundledGame> StageOverlays::game_;

TEST_F(StageOverlays, BossRushHud) {
  SetScene(SceneId::FinalBoss);
  player.hp = 5;
  player.timeGauge = 6000;
  player.points = 37;
  livesLeft = 2;
  bossRushMode = 1;
  bossRushFrames = 3725;
  // Enemy 0 is at 300 of 500 hp, three fifths of its maximum.
  world::enemies[0].hp = 300;
  world::enemies[0].hpMax = 500;
  kitcore::ClearPicture();
  // Fills the whole picture with one flat colour first, so the golden holds the HUD over a known
  // background.
  DrawRectangle(0, 0, kPictureWidth, kPictureHeight, GetColorValue(90, 110, 90), 1);
  DrawStageHud();
  EXPECT_TRUE(testing_support::MatchesGolden("hud_boss_rush", kitcore::Picture()));
}

TEST_F(StageOverlays, GemFountain) {
  constexpr int kSpawnFrame = 125;
  SetScene(SceneId::Stage1);
  livesLeft = 3;
  headless::Script script;
  // Twelve frames past the spawn, so the gems have time to spread before the final picture is
  // taken.
  script.frames = kSpawnFrame + 12;
  script.onPresent = [](int frame) {
    // Spawns only once, on the chosen frame.
    if (frame != kSpawnFrame) return;
    // The drop of a big kill ahead of her, as the combat makes it.
    const int x = static_cast<int>(player.x) + 90;
    const int y = static_cast<int>(player.y) + 10;
    // Four calls spawn 6 + 3 + 2 + 1 = 12 items, the count checked below.
    SpawnItems(6, static_cast<int>(ItemKind::SmallGem), static_cast<int>(ItemMode::FreeDrop), x, y);
    SpawnItems(3, static_cast<int>(ItemKind::MidGem), static_cast<int>(ItemMode::FreeDrop), x, y);
    SpawnItems(2, static_cast<int>(ItemKind::BigGem), static_cast<int>(ItemMode::FreeDrop), x, y);
    SpawnItems(1, static_cast<int>(ItemKind::LargeGem), static_cast<int>(ItemMode::FreeDrop), x, y);
    SpawnEffect(static_cast<int>(EffectKind::DeathRing), x + 6, y + 6, 0);
    SpawnEffect(static_cast<int>(EffectKind::SlashBurst), x + 6, y + 6, 0);
  };
  headless::Install(script);
  // Plays the scene under the installed script until its frame budget runs out.
  DispatchScene();
  int gems = 0;
  // Counts the active items of kind 0 to 3, the gems spawned above.
  for (const ItemRecord& it : world::items) gems += it.active == 1 && it.kind <= 3;
  EXPECT_EQ(gems, 12);
  EXPECT_TRUE(testing_support::MatchesGolden("gem_fountain", headless::Picture()));
}

}  // namespace
