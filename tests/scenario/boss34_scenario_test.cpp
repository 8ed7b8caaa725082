// The late bosses on the bundled data: six poses of the final boss compared with a golden picture,
// and the stage-3 fight's half rate (every frame of it waits one refresh more than a frame of the
// final fight, from the first picture on).
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/picture.h"
#include "platform/draw.h"
#include "platform/headless/headless.h"
#include "rendering/boss_sprites_34.h"
#include "shell/run_game.h"
#include "simulation/boss_common.h"
#include "simulation/enemies.h"
#include "simulation/player.h"
#include "state/camera.h"
#include "state/run_values.h"
#include "tests/support/bundled_game.h"
#include "tests/support/golden.h"

namespace {

using testing_support::BundledGame;

class LateBossesOnTheBundledData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { game_ = std::make_unique<BundledGame>(); }
  static void TearDownTestSuite() { game_.reset(); }
  void SetUp() override {
    if (!game_->Loaded()) GTEST_SKIP() << "the bundled data set has not been generated";
    testing_support::ResetForScene();
    livesLeft = 3;
    stagesUnlocked = 4;
  }
  static std::unique_ptr<BundledGame> game_;
};
std::unique_ptr<BundledGame> LateBossesOnTheBundledData::game_;

TEST_F(LateBossesOnTheBundledData, SixPosesMatchTheirGoldenPicture) {
  const struct {
    int state, t;
    double x, y, vx;
    int phase;
  } poses[] = {
      {0, 5, 10, 152, 1, 0},     // standing, facing her
      {1, 35, 62, 152, 1, 0},    // the wave's shot
      {2, 35, 114, 152, -1, 0},  // the floor beam's strike
      {5, 3, 166, 152, -5, 0},   // landing skid
      {4, 6, 218, 80, 10, 0},    // dive
      {9, 35, 270, 60, 2, 1},    // the volley's last shot, turned back toward her
  };
  world::player.x = 320;
  world::player.width = 16;
  cameraX = cameraY = 0;
  kitcore::ClearPicture();
  for (const auto& p : poses) {
    EnemyRecord& e = world::enemies[0];
    e = EnemyRecord{};
    e.kind = static_cast<int>(EnemyKind::Pyrrin);
    e.width = 30;
    e.height = 40;
    e.active = 1;
    e.state = p.state;
    e.stateTimer = p.t;
    e.x = p.x;
    e.y = p.y;
    e.vx = p.vx;
    bossSequenceCounter = p.phase;
    DrawFinalBoss(0);
  }
  EXPECT_TRUE(testing_support::MatchesGolden("final_boss_poses", kitcore::Picture()));
}

TEST_F(LateBossesOnTheBundledData, OnlyTheStageThreeFightWaitsARefreshEveryFrame) {
  constexpr int kFrames = 300;  // the intro, the entrance and some play, untouched
  for (SceneId fight : {SceneId::Stage3Boss, SceneId::FinalBoss}) {
    SCOPED_TRACE(static_cast<int>(fight));
    testing_support::ResetForScene();
    scene = static_cast<int>(fight);
    headless::Script s;
    s.frames = kFrames;
    headless::Install(s);
    DispatchScene();
    EXPECT_EQ(headless::FramesPresented(), kFrames);
    EXPECT_EQ(headless::BlanksWaited(), fight == SceneId::Stage3Boss ? kFrames : 0);
  }
}

}  // namespace
