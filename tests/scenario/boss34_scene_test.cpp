// The stage-3 fight on the bundled data runs at half the display's rate: every frame of it waits
// one refresh more than a frame of the final fight, from the first picture on.
#include <gtest/gtest.h>

#include <memory>

#include "platform/headless/headless.h"
#include "shell/run_game.h"
#include "shell/scenes.h"
#include "tests/support/bundled_game.h"

namespace {

using testing_support::BundledGame;

class LateBossScenes : public ::testing::Test {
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
std::unique_ptr<BundledGame> LateBossScenes::game_;

TEST_F(LateBossScenes, OnlyTheStageThreeFightWaitsARefreshEveryFrame) {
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
