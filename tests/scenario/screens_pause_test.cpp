// The pause menu, opened from stage 1 on the bundled data: resume, restart and back to the title,
// and the pause presses that open and close it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/draw.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "shell/pause_menu.h"
#include "shell/run_game.h"
#include "simulation/player.h"
#include "state/input.h"
#include "state/run_values.h"
#include "tests/support/bundled_game.h"
#include "tests/support/golden.h"

namespace {
using world::player;
namespace key = keycode;

// Stage 1's intro; input counts from the frame after it.
constexpr int kIntroFrames = 91;
constexpr int kWalk = 10;  // frames of Right after a case's keys: 2 pixels each while she plays

using KeyFrames = std::vector<std::vector<int>>;

class PauseMenu : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { game_ = std::make_unique<testing_support::BundledGame>(); }
  static void TearDownTestSuite() { game_.reset(); }

  void SetUp() override {
    if (!game_->Loaded()) GTEST_SKIP() << "the bundled data set has not been generated";
    testing_support::ResetForScene();
    livesLeft = 3;
    SetScene(SceneId::Stage1);
  }

  // Plays stage 1 with these keys from the end of its intro on, then kWalk frames of Right.
  // Returns how far she walked.
  double PlayStage1(KeyFrames keys, std::function<void(int frame)> onPresent = {}) {
    for (int i = 0; i < kWalk; ++i) keys.push_back({key::Right});
    total_ = kIntroFrames + static_cast<int>(keys.size());
    headless::Script s;
    s.frames = total_;
    s.input = [keys](int frame) {
      headless::FrameInput in;
      const int i = frame - kIntroFrames;
      if (i >= 0 && i < static_cast<int>(keys.size()))
        for (int k : keys[i]) in.keys[k] = 1;
      return in;
    };
    double start = 0;
    s.onPresent = [&start, onPresent](int frame) {
      if (frame == kIntroFrames) start = player.x;
      if (onPresent) onPresent(frame);
    };
    headless::Install(s);
    DispatchScene();
    return player.x - start;
  }

  int total_ = 0;
  static std::unique_ptr<testing_support::BundledGame> game_;
};
std::unique_ptr<testing_support::BundledGame> PauseMenu::game_;

enum class Outcome { Resumed, StillOpen, Restarted, ToTitle };

TEST_F(PauseMenu, ChoicesByPauseAttackAndTheCursor) {
  struct Case {
    const char* name;
    KeyFrames keys;  // the first frame's Escape opens the menu
    Outcome outcome;
  };
  const Case cases[] = {
      {"pause closes it", {{key::Escape}, {}, {key::Escape}, {}}, Outcome::Resumed},
      {"the opening press held on does not close it",
       {{key::Escape}, {key::Escape}, {key::Escape}},
       Outcome::StillOpen},
      {"attack on もどる", {{key::Escape}, {}, {key::Z}, {}}, Outcome::Resumed},
      {"pause with attack on the last item resumes",
       {{key::Escape}, {}, {key::Down}, {}, {key::Down}, {}, {key::Escape, key::Z}, {}},
       Outcome::Resumed},
      {"down wraps from the last item",
       {{key::Escape}, {}, {key::Down}, {}, {key::Down}, {}, {key::Down}, {}, {key::Z}, {}},
       Outcome::Resumed},
      {"up and down together leave the cursor",
       {{key::Escape}, {}, {key::Up, key::Down}, {}, {key::Z}, {}},
       Outcome::Resumed},
      {"jump does nothing", {{key::Escape}, {}, {key::X}, {}}, Outcome::StillOpen},
      {"初めから", {{key::Escape}, {}, {key::Down}, {}, {key::Z}}, Outcome::Restarted},
      {"up wraps to タイトルにもどる", {{key::Escape}, {}, {key::Up}, {}, {key::Z}}, Outcome::ToTitle},
      {"タイトルにもどる", {{key::Escape}, {}, {key::Down}, {}, {key::Down}, {}, {key::Z}}, Outcome::ToTitle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    livesLeft = 2;
    const double walked = PlayStage1(c.keys);
    switch (c.outcome) {
      case Outcome::Resumed:
      case Outcome::StillOpen:
        EXPECT_TRUE(SceneIs(SceneId::Stage1));
        // A menu still open when the window closes returns, and the stage finishes its frame.
        EXPECT_EQ(headless::FramesPresented(), c.outcome == Outcome::Resumed ? total_ : total_ + 1);
        EXPECT_EQ(walked, c.outcome == Outcome::Resumed ? 2 * kWalk : 0);
        EXPECT_EQ(startedFromBeginning, 0);
        break;
      case Outcome::Restarted:
        // The stage turns the restart signal into its first stage, with the lives kept.
        EXPECT_TRUE(SceneIs(SceneId::Stage1));
        EXPECT_LT(headless::FramesPresented(), total_ - kWalk);
        EXPECT_EQ(startedFromBeginning, 1);
        EXPECT_EQ(checkpoint, 0);
        EXPECT_EQ(livesLeft, 2);
        break;
      case Outcome::ToTitle:
        EXPECT_TRUE(SceneIs(SceneId::Title));
        EXPECT_LT(headless::FramesPresented(), total_ - kWalk);
        EXPECT_EQ(startedFromBeginning, 0);
        break;
    }
    EXPECT_EQ(bossRushMode, 0);
  }
}

TEST_F(PauseMenu, ThePressThatClosesItIsNoPressForTheStage) {
  // Escape stays down after the press that resumes: the stage plays on instead of pausing again.
  KeyFrames keys{{key::Escape}, {}};
  for (int i = 0; i < 6; ++i) keys.push_back({key::Escape, key::Right});
  const double walked = PlayStage1(keys);
  EXPECT_EQ(walked, 2 * (kWalk + 5));
  EXPECT_EQ(headless::FramesPresented(), total_);
}

TEST_F(PauseMenu, RestartSetsWhatTheRunStartsAgainWith) {
  struct Case {
    int rushMode;
    int checkpoint, startedFromBeginning, rushFrames, hp;
  };
  for (const Case& c : {Case{0, 0, 1, 5000, 3}, Case{1, 2, 0, 0, 8}}) {
    SCOPED_TRACE(c.rushMode ? "boss rush" : "normal run");
    SetUp();
    SetScene(c.rushMode ? SceneId::Stage1Boss : SceneId::Stage1);
    bossRushMode = c.rushMode;
    bossRushFrames = 5000;
    checkpoint = 2;
    player.hp = 3;
    headless::Script s;
    s.frames = 10;
    s.input = [](int frame) {
      headless::FrameInput in;
      if (frame == 0) in.keys[key::Down] = 1;
      if (frame == 2) in.keys[key::Z] = 1;
      return in;
    };
    headless::Install(s);
    RunPauseMenu();
    EXPECT_TRUE(SceneIs(SceneId::Restart));
    EXPECT_EQ(headless::FramesPresented(), 2);
    EXPECT_EQ(bossRushMode, c.rushMode);
    EXPECT_EQ(checkpoint, c.checkpoint);
    EXPECT_EQ(startedFromBeginning, c.startedFromBeginning);
    EXPECT_EQ(bossRushFrames, c.rushFrames);
    EXPECT_EQ(player.hp, c.hp);
  }
}

TEST_F(PauseMenu, MatchesItsGoldenPicture) {
  // Opened right after the intro, the cursor moved to "初めから".
  std::vector<std::uint32_t> shot;
  constexpr int at = kIntroFrames + 2;
  PlayStage1({{key::Escape}, {key::Down}}, [&shot](int frame) {
    if (frame == at) shot.assign(headless::Picture(), headless::Picture() + kPictureWidth * kPictureHeight);
  });
  ASSERT_EQ(shot.size(), static_cast<size_t>(kPictureWidth * kPictureHeight));
  EXPECT_TRUE(testing_support::MatchesGolden("pause_menu", shot.data()));
}

}  // namespace
