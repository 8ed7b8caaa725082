// The options menu (display toggles saved to the file, key configuration, score view) and the
// score view, driven by scripted keys through the headless kit.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/draw.h"
#include "platform/input.h"
#include "shell/options_menu.h"
#include "shell/run_game.h"
#include "shell/save.h"
#include "shell/title_menu.h"
#include "state/run_values.h"
#include "tests/scenario/screens_fixture.h"
#include "tests/support/golden.h"

namespace {
using screens_test::Frames;
namespace key = keycode;

std::string Stored(const SaveRecord& record) { return ExpandLineFeeds(EncodeSaveRecord(record)); }

class OptionsMenu : public screens_test::ScreenTest {
 protected:
  // Runs the options menu; true when it returned before the script ran out.
  bool RunOptions(const Frames& frames) {
    headless::Install(frames.Script());
    RunOptionsMenu();
    return headless::FramesPresented() < frames.Size();
  }
};

TEST_F(OptionsMenu, EachToggleRewritesTheFileAndTwoPutItBack) {
  // The file the menu reloads on entry holds a hand-edited 5: a toggle makes it 0.
  SaveRecord onDisk = DefaultSaveRecord();
  onDisk.fullScreen = 5;
  testing_support::WriteFileBytes(kSaveFileName, Stored(onDisk));
  saveRecord.screenSize = 1;  // in memory only; the reload drops it

  Frames f = Frames().Tap(key::Z).Tap(key::Z).Tap(key::Z).Tap(key::Down).Tap(key::Z).Idle();
  headless::Script script = f.Script();
  std::vector<std::string> files;
  script.onPresent = [&files](int) { files.push_back(testing_support::ReadFileBytes(kSaveFileName)); };
  headless::Install(script);
  RunOptionsMenu();

  SaveRecord expected = onDisk;
  ASSERT_EQ(files.size(), 11u);
  expected.fullScreen = 0;
  EXPECT_EQ(files[0], Stored(expected));
  expected.fullScreen = 1;
  EXPECT_EQ(files[2], Stored(expected));
  expected.fullScreen = 0;
  EXPECT_EQ(files[4], Stored(expected));
  EXPECT_EQ(files[7], Stored(expected));
  expected.screenSize = 1;
  EXPECT_EQ(files[8], Stored(expected));
  EXPECT_EQ(saveRecord.screenSize, 1);
  EXPECT_TRUE(SceneIs(SceneId::Title)) << "the options menu never changes the scene";
}

TEST_F(OptionsMenu, AnUnwritableDirectoryShowsTheDefaultsAgainAtTheNextOpening) {
  // root writes through permission bits; a directory that is not there stands in for it.
  std::filesystem::create_directory("gone");
  std::filesystem::current_path("gone");
  std::filesystem::remove(std::filesystem::current_path());

  EXPECT_TRUE(RunOptions(Frames().Tap(key::Z).Tap(key::Down).Tap(key::Z).Tap(key::X).Idle(3)));
  EXPECT_EQ(saveRecord.fullScreen, 1);
  EXPECT_EQ(saveRecord.screenSize, 1);
  EXPECT_TRUE(RunOptions(Frames().Idle().Tap(key::X).Idle(3)));
  EXPECT_EQ(saveRecord.fullScreen, 0);
  EXPECT_EQ(saveRecord.screenSize, 0);
  std::error_code ec;
  std::filesystem::current_path(dir.path(), ec);
}

TEST_F(OptionsMenu, BackJumpAndPauseReturnToTheTitleMenu) {
  EXPECT_TRUE(RunOptions(Frames().TapTimes(key::Down, 4).Tap(key::Z).Idle(3)));
  EXPECT_EQ(headless::FramesPresented(), 8);
  EXPECT_TRUE(RunOptions(Frames().Tap(key::Down).Tap(key::Escape).Idle(3)));
  EXPECT_EQ(headless::FramesPresented(), 2);
  // Jump goes back even in the frame whose attack has just toggled an option.
  EXPECT_TRUE(RunOptions(Frames().Hold({key::Z, key::X}).Idle(3)));
  EXPECT_EQ(headless::FramesPresented(), 0);
  EXPECT_EQ(saveRecord.fullScreen, 1);
}

TEST_F(OptionsMenu, KeyConfigurationReturnsWithTheCursorWhereItWas) {
  // Twice into the key configuration and out through "変更しないで戻る" (up from its first row),
  // then down twice to "もどる": a cursor put back to 0 would have toggled the full screen.
  Frames f = Frames().TapTimes(key::Down, 2).Tap(key::Z).Tap(key::Up).Tap(key::Z).Tap(key::Z).Tap(key::Up).Tap(key::Z);
  f.TapTimes(key::Down, 2).Tap(key::Z).Idle(3);
  EXPECT_TRUE(RunOptions(f));
  EXPECT_EQ(saveRecord.fullScreen, 0);
  EXPECT_EQ(saveRecord.screenSize, 0);
}

// Options: Down three times, then Z on "スコアを見る", held in frame 6.
Frames OpenScoreView() { return Frames().TapTimes(key::Down, 3).Hold({key::Z}); }
constexpr int kViewOpens = 6;

TEST_F(OptionsMenu, ScoreViewSwapsTheMusicAndClosesAfterItsFade) {
  LoadMusic();
  // Z still held from the press that opened it: the view closes in its 23rd frame, unshown.
  Frames f = OpenScoreView();
  for (int i = 0; i < 30; ++i) f.Hold({key::Z});
  f.Tap(key::Escape).Idle(5);
  EXPECT_TRUE(RunOptions(f));
  // 22 frames of the view, the options frame that opened it, and the options frames until pause:
  // the held Z is no new press, so the view does not open again.
  EXPECT_EQ(headless::FramesPresented(), kViewOpens + 22 + 1 + 8);
  EXPECT_EQ(MusicEvents(), (std::vector<std::string>{"stop 7", "loop 6", "stop 6", "loop 7"}));
}

TEST_F(OptionsMenu, JumpClosingTheScoreViewClosesTheOptionsMenuToo) {
  // The view does not shift the history, so the options menu sees that jump as a press.
  Frames f = OpenScoreView().Idle(21).Hold({key::X}).Idle(5);
  EXPECT_TRUE(RunOptions(f));
  EXPECT_EQ(headless::FramesPresented(), kViewOpens + 22);

  // Pause does nothing in the view, before or after its fade; a fresh Z later closes it alone.
  f = OpenScoreView().Tap(key::Escape).Idle(25).Tap(key::Escape).Hold({key::Z}).Idle(2).Tap(key::X).Idle(5);
  EXPECT_TRUE(RunOptions(f));
  EXPECT_EQ(headless::FramesPresented(), kViewOpens + 30 + 3);
}

// The bundled data set behind the options menu and the score view, through the whole game.
class OptionsPictures : public screens_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    const std::filesystem::path data = std::filesystem::path(QUORVANE_GAME_DIR) / "dat";
    ASSERT_TRUE(std::filesystem::exists(data / "system" / "title.jpg")) << "the data set is not built";
    std::filesystem::create_directory_symlink(data, dir.path() / "dat");
  }
  // The picture presented in frame `at` of the whole game.
  std::vector<std::uint32_t> Shot(const Frames& frames, int at) {
    headless::Script script = frames.Script();
    std::vector<std::uint32_t> shot;
    script.onPresent = [&shot, at](int frame) {
      if (frame == at) shot.assign(headless::Picture(), headless::Picture() + kPictureWidth * kPictureHeight);
    };
    headless::Install(script);
    EXPECT_EQ(RunGame(), 0);
    return shot;
  }
};

TEST_F(OptionsPictures, OptionsMenuMatchesItsGoldenPicture) {
  SaveRecord onDisk = DefaultSaveRecord();
  onDisk.screenSize = 1;
  testing_support::WriteFileBytes(kSaveFileName, Stored(onDisk));
  // Frame 1 the loading picture, then the title menu; its Z opens the options, which show their
  // cursor on "キーコンフィグ" in the last frame.
  Frames f = Frames().Idle().Tap(key::Down).Tap(key::Z).TapTimes(key::Down, 2);
  std::vector<std::uint32_t> shot = Shot(f, f.Size());
  ASSERT_EQ(shot.size(), static_cast<size_t>(kPictureWidth * kPictureHeight));
  EXPECT_TRUE(testing_support::MatchesGolden("options_menu", shot.data()));
}

TEST_F(OptionsPictures, ScoreViewMatchesItsGoldenPicture) {
  SaveRecord onDisk = DefaultSaveRecord();
  onDisk.clearLives[0] = 3;
  onDisk.clearDates[0] = {2026, 10, 10, 21, 5, 0};
  onDisk.clearLives[1] = -4;
  onDisk.clearDates[1] = {2027, 2, 28, 8, 0, 0};
  onDisk.bossRushTimes[0] = 3725;
  onDisk.bossRushDates[0] = {2026, 12, 1, 9, 30, 0};
  testing_support::WriteFileBytes(kSaveFileName, Stored(onDisk));
  Frames f = Frames().Idle().Tap(key::Down).Tap(key::Z).TapTimes(key::Down, 3).Tap(key::Z).Idle(30);
  std::vector<std::uint32_t> shot = Shot(f, f.Size());
  ASSERT_EQ(shot.size(), static_cast<size_t>(kPictureWidth * kPictureHeight));
  EXPECT_TRUE(testing_support::MatchesGolden("score_view", shot.data()));
}

}  // namespace
