#include <gtest/gtest.h>

#include <filesystem>

#include <sys/wait.h>

#include <cstdlib>

#include "platform/core/instance_lock.h"
#include "platform/frame.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/input.h"
#include "shell/run_game.h"
#include "shell/save.h"
#include "simulation/stage_setup.h"
#include "state/asset_tables.h"
#include "state/run_values.h"
#include "tests/scenario/menu_script.h"
#include "tests/support/temp_dir.h"

using testing_support::ReadFileBytes;
using testing_support::TempWorkingDir;
using testing_support::WriteFileBytes;

namespace {

class GameStart : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRunGlobals();
    saveRecord = SaveRecord{};
  }
  void WriteSave(int fullScreen, int screenSize) {
    SaveRecord r = DefaultSaveRecord();
    r.fullScreen = fullScreen;
    r.screenSize = screenSize;
    WriteFileBytes(kSaveFileName, ExpandLineFeeds(EncodeSaveRecord(r)));
  }
  TempWorkingDir dir;
};

TEST_F(GameStart, SavedDisplayOptionsChooseTheWindow) {
  struct Case {
    int fullScreen, screenSize;
    bool windowed;
    int width;
  };
  for (const Case& c : {Case{0, 0, true, 320}, Case{0, 1, true, 640}, Case{1, 0, false, 320}, Case{1, 1, false, 640}}) {
    WriteSave(c.fullScreen, c.screenSize);
    headless::Install({.frames = 2, .input = {}, .onPresent = {}});
    EXPECT_EQ(RunGame(), 0);
    const auto& w = headless::LastWindowSettings();
    EXPECT_EQ(w.windowed, c.windowed) << c.fullScreen << c.screenSize;
    EXPECT_EQ(w.width, c.width);
    EXPECT_EQ(w.title, "Quorvane");
    EXPECT_FALSE(headless::Started()) << "the kit is shut down at the end";
  }
}

TEST_F(GameStart, KitThatCannotStartEndsWithMinusOneAndShowsNothing) {
  headless::Script s;
  s.frames = 5;
  s.failStart = true;
  headless::Install(s);
  EXPECT_EQ(RunGame(), -1);
  EXPECT_EQ(headless::FramesPresented(), 0);
  EXPECT_TRUE(std::filesystem::exists(kSaveFileName)) << "the save is read before the window opens";
}

// A run begun from the title on the bundled data, and the window closed while stage 1 is played.
TEST_F(GameStart, ClosingTheWindowInTheMiddleOfAStageEndsWithZeroAndWritesNothing) {
  const std::filesystem::path data = std::filesystem::path(QUORVANE_GAME_DIR) / "dat";
  if (!std::filesystem::is_directory(data)) GTEST_SKIP() << "the bundled data set has not been generated";
  std::filesystem::create_directory_symlink(data, "dat");
  menu_script::ResetToTitle();
  WriteSave(0, 1);
  const auto written = std::filesystem::last_write_time(kSaveFileName);
  const std::string before = ReadFileBytes(kSaveFileName);
  // The loading picture, "ゲームスタート", "最初から始める", then the intro and a second of play.
  headless::Script script = menu_script::Keys().Idle().Tap(keycode::Z).Tap(keycode::Z).Idle(91 + 60).Script();
  bool playingStage1 = false;
  // A stage that went on after the close would never end: stop it at its next frame.
  struct WentOn {};
  const int closing = script.frames;
  script.onPresent = [&](int frame) {
    if (frame > closing) throw WentOn{};
    playingStage1 = SceneIs(SceneId::Stage1) && PhaseIs(StagePhase::Playing);
  };
  headless::Install(script);
  try {
    EXPECT_EQ(RunGame(), 0);
  } catch (WentOn) {
    EndKit();
    FAIL() << "the game went on after its window was closed";
  }
  EXPECT_TRUE(playingStage1) << "the last frame shown was one of stage 1 in play";
  EXPECT_FALSE(headless::Started()) << "the kit is shut down";
  EXPECT_EQ(ReadFileBytes(kSaveFileName), before);
  EXPECT_EQ(std::filesystem::last_write_time(kSaveFileName), written);
  // Leaving the stage stopped its music.
  int stops = 0;
  for (const auto& e : headless::SoundLog())
    stops += e.sound == musicTracks[music::kStage1] && e.event == audiodevice::Event::Stop;
  EXPECT_EQ(stops, 1);
}

#ifdef QUORVANE_BINARY
// One word for the shell, whatever the path holds: spaces, quotes.
std::string ShellWord(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// The real program, with the dummy drivers, while another copy holds the lock; started from a
// folder whose name has a space, as a checkout's may.
TEST_F(GameStart, SecondCopyFailsToStartWithMinusOne) {
  // A lock of this test's own, so a copy started by another test cannot interfere.
  const char* previous = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = previous ? previous : "";
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  ASSERT_TRUE(kitcore::AcquireInstanceLock("Quorvane"));
  WriteFileBytes("Log.txt", "the running copy's log\n");
  const std::filesystem::path program = dir.path() / "a program's folder" / "quorvane";
  std::filesystem::create_directory(program.parent_path());
  std::filesystem::create_symlink(QUORVANE_BINARY, program);
  const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QUORVANE_SMOKE_FRAMES=5 " +
                              ShellWord(program.string()) + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  kitcore::ReleaseInstanceLock();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_EQ(ReadFileBytes("Log.txt"), "the running copy's log\n") << "the refused copy touched Log.txt";
  // Once the first copy is gone, the program starts and ends normally.
  EXPECT_EQ(std::system(command.c_str()), 0);
  if (previous)
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
}
#endif

TEST_F(GameStart, FailedClearShowsTheRedScreenAndEndsWithOne) {
  int redFrames = 0;
  headless::Script s;
  s.frames = 8;
  s.failClearFrom = 3;
  // The title's loop and then the dispatcher see the failure; after that clearing works again
  // and the red screen shows until the window closes.
  s.failingCalls = 2;
  s.onPresent = [&](int) {
    const std::uint32_t* p = headless::Picture();
    if (p[0] == 0xFFFF0000u && p[320 * 240 - 1] == 0xFFFF0000u) ++redFrames;
  };
  headless::Install(s);
  EXPECT_EQ(RunGame(), 1);
  EXPECT_EQ(redFrames, 8 - 3);
}

TEST_F(GameStart, FailedKeyboardThatStaysFailedEndsAtOnceWithOne) {
  headless::Script s;
  s.frames = 50;
  s.failKeyboardFrom = 4;
  headless::Install(s);
  EXPECT_EQ(RunGame(), 1);
  EXPECT_EQ(headless::FramesPresented(), 4);
}

TEST_F(GameStart, EnteringALaterStageUnlocksItAndSavesOnlyTheFirstTime) {
  headless::Install({.frames = 1, .input = {}, .onPresent = {}});
  LoadSaveData();
  stagesUnlocked = 1;
  SetScene(SceneId::Stage3);
  std::filesystem::remove(kSaveFileName);
  DispatchScene();
  EXPECT_EQ(stagesUnlocked, 2);
  ASSERT_TRUE(std::filesystem::exists(kSaveFileName));
  EXPECT_EQ(DecodeSaveRecord([] {
              std::array<std::uint8_t, kSaveBytes> b{};
              const std::string s = ReadFileBytes(kSaveFileName);
              std::copy_n(s.begin(), kSaveBytes, b.begin());
              return b;
            }())
                .stagesUnlocked,
            2);
  // A death re-enters the scene: nothing more is saved.
  std::filesystem::remove(kSaveFileName);
  DispatchScene();
  EXPECT_FALSE(std::filesystem::exists(kSaveFileName));

  // Progress never goes backwards.
  stagesUnlocked = 4;
  SetScene(SceneId::Stage2);
  DispatchScene();
  EXPECT_EQ(stagesUnlocked, 4);
  EXPECT_FALSE(std::filesystem::exists(kSaveFileName));
}

}  // namespace
