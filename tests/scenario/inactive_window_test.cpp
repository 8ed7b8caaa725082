// The inactive freeze, through the headless backend: while another window has the focus the whole
// game stands where it is, and once the focus is back it goes on frame for frame as if nothing had
// happened; a window closed meanwhile ends the game the orderly way.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/input.h"
#include "shell/run_game.h"
#include "shell/save.h"
#include "simulation/player.h"
#include "state/run_values.h"
#include "tests/scenario/menu_script.h"
#include "tests/support/bundled_game.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempWorkingDir;

constexpr int kIntroFrames = 91;
// "ゲームスタート" and "最初から始める" are chosen after the loading picture, and the stage's intro
// follows; the window loses the focus half a second into play, with the heroine walking right.
constexpr int kMenuFrames = 5;
constexpr int kFocusLostAt = kMenuFrames + kIntroFrames + 30;
constexpr int kFrames = kFocusLostAt + 60;

std::uint64_t PictureHash() {
  std::uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < 320 * 240; ++i) h = (h ^ headless::Picture()[i]) * 1099511628211ull;
  return h;
}

// What the game has done so far, as the kit and the world show it.
struct Standing {
  int frames, blanks;
  std::uint64_t picture;
  double x;
  std::size_t sounds;
  bool operator==(const Standing&) const = default;
};

Standing Now() {
  return {headless::FramesPresented(), headless::BlanksWaited(), PictureHash(), world::player.x,
          headless::SoundLog().size()};
}

class InactiveWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path data = std::filesystem::path(QUORVANE_GAME_DIR) / "dat";
    if (!std::filesystem::is_directory(data)) GTEST_SKIP() << "the bundled data set has not been generated";
    std::filesystem::create_directory_symlink(data, "dat");
  }

  // The run from a fresh program with a fresh save: the picture of every frame, by frame. The
  // game as it stood when the frame before the loss of the focus was shown goes to shown.
  std::vector<std::uint64_t> Run(headless::Script script) {
    testing_support::ResetForScene();
    menu_script::ResetToTitle();
    saveRecord = SaveRecord{};
    std::filesystem::remove(kSaveFileName);
    std::vector<std::uint64_t> pictures;
    script.onPresent = [&](int frame) {
      pictures.push_back(PictureHash());
      if (frame == kFocusLostAt) shown = Now();
    };
    headless::Install(script);
    EXPECT_EQ(RunGame(), 0);
    EXPECT_FALSE(headless::Started()) << "the kit is shut down";
    return pictures;
  }

  static headless::Script Walk() {
    menu_script::Keys keys;
    keys.Idle().Tap(keycode::Z).Tap(keycode::Z).Idle(kIntroFrames);
    while (keys.Size() < kFrames) keys.Hold({keycode::Right});
    return keys.Script();
  }

  TempWorkingDir dir;
  Standing shown{};
};

TEST_F(InactiveWindow, TheGameStandsStillUntilTheFocusIsBackThenGoesOnFrameForFrame) {
  const std::vector<std::uint64_t> uninterrupted = Run(Walk());
  ASSERT_EQ(static_cast<int>(uninterrupted.size()), kFrames);

  headless::Script script = Walk();
  script.inactiveFrom = kFocusLostAt;
  script.inactivePolls = 40;
  script.onHoldPoll = [&](int poll) {
    // Not a step of the next frame is taken: its clear, its read of the keys, its world update.
    EXPECT_EQ(Now(), shown) << "poll " << poll << ": the game moved while its window was inactive";
    if (poll == 1) {
      EXPECT_TRUE(SceneIs(SceneId::Stage1)) << "the hold comes in play";
    }
  };
  const std::vector<std::uint64_t> interrupted = Run(script);
  EXPECT_EQ(headless::HoldPolls(), 40);
  EXPECT_GT(world::player.x, shown.x) << "she walked on once the focus was back";
  // No frame was skipped, repeated or changed by the hold.
  EXPECT_EQ(interrupted, uninterrupted);
}

TEST_F(InactiveWindow, ClosingTheWindowWhileItIsInactiveEndsTheGame) {
  headless::Script script = Walk();
  script.inactiveFrom = kFocusLostAt;
  script.inactivePolls = 1 << 30;
  script.onHoldPoll = [](int poll) {
    if (poll == 3) headless::CloseWindow();
  };
  Run(script);
  EXPECT_EQ(headless::HoldPolls(), 3) << "the hold ended with the close";
  EXPECT_EQ(headless::FramesPresented(), kFocusLostAt) << "no frame after the close";
}

}  // namespace
