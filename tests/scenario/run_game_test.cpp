#include <gtest/gtest.h>

#include <filesystem>

#include <sys/wait.h>

#include <cstdlib>

#include "platform/core/instance_lock.h"
#include "platform/headless/headless.h"
#include "shell/run_game.h"
#include "shell/save.h"
#include "state/run_values.h"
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
  for (const Case& c : {Case{0, 0, true, 320}, Case{0, 1, true, 640}, Case{1, 0, false, 320},
                        Case{1, 1, false, 640}}) {
    WriteSave(c.fullScreen, c.screenSize);
    headless::Install({.frames = 2, .input = {}, .onPresent = {}});
    EXPECT_EQ(RunGame(), 0);
    const auto& w = headless::LastWindowSettings();
    EXPECT_EQ(w.windowed, c.windowed) << c.fullScreen << c.screenSize;
    EXPECT_EQ(w.width, c.width);
    EXPECT_EQ(w.smallScreenEmulation, c.screenSize == 1);
    EXPECT_EQ(w.title, "Quorvane");
    EXPECT_EQ(w.iconId, 101);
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

TEST_F(GameStart, ClosingTheWindowEndsWithZeroAndWritesNothing) {
  WriteSave(0, 1);
  const auto written = std::filesystem::last_write_time(kSaveFileName);
  const std::string before = ReadFileBytes(kSaveFileName);
  headless::Install({.frames = 10, .input = {}, .onPresent = {}});
  EXPECT_EQ(RunGame(), 0);
  EXPECT_GE(headless::FramesPresented(), 10);
  EXPECT_EQ(ReadFileBytes(kSaveFileName), before);
  EXPECT_EQ(std::filesystem::last_write_time(kSaveFileName), written);
}

#ifdef QUORVANE_BINARY
// The real program, with the dummy drivers, while another copy holds the lock.
TEST_F(GameStart, SecondCopyFailsToStartWithMinusOne) {
  // A lock of this test's own, so a copy started by another test cannot interfere.
  const char* previous = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = previous ? previous : "";
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  ASSERT_TRUE(kitcore::AcquireInstanceLock("Quorvane"));
  WriteFileBytes("Log.txt", "the running copy's log\n");
  const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QUORVANE_SMOKE_FRAMES=5 ") +
                              QUORVANE_BINARY + " >/dev/null 2>&1";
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
            }()).stagesUnlocked, 2);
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
