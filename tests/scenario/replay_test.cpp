// The whole game played from the title at normal difficulty: the keys of a run found by
// tools/replay_search.cpp, replayed through RunGame on the bundled data with the run's seed. The
// scenes, the state of the game at chosen frames and the final save must come out as they did.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/headless/headless.h"
#include "shell/game_snapshot.h"
#include "shell/run_game.h"
#include "state/run_values.h"
#include "shell/save.h"
#include "tests/support/temp_dir.h"
#include "tools/replay/replay_file.h"

namespace {

namespace fs = std::filesystem;

const char* const kReplayPath = QUORVANE_SOURCE_DIR "/tests/fixtures/replay/whole_game.txt";
const char* const kRegenerate =
    "If the game changed on purpose, find the run again from scratch and say so in the commit:\n"
    "  rm tests/fixtures/replay/whole_game.txt\n"
    "  build/replay_search build/game tests/fixtures/replay/whole_game.txt";

// Every value a frame carries to the next back to zero, as a fresh program has them: earlier
// tests in the same process leave particles and records behind.
void ClearCarriedState() {
  GameSnapshot snapshot = CaptureGame();
  std::fill(snapshot.values.begin(), snapshot.values.end(), 0);
  RestoreGame(snapshot);
}

struct Check {
  const replay::ReplayFile& file;
  std::size_t nextScene = 0;
  std::size_t nextDigest = 0;
  int lastMatch = 0;  // the last frame checked before the first fault
  std::string firstFault;

  void AtPresent(int frame) {
    if (!firstFault.empty()) return;
    std::ostringstream fault;
    while (nextScene < file.scenes.size() && file.scenes[nextScene].frame < frame) ++nextScene;
    if (nextScene < file.scenes.size() && file.scenes[nextScene].frame == frame && file.scenes[nextScene].scene != scene)
      fault << "frame " << frame << ": scene " << scene << ", the recorded run was in scene "
            << file.scenes[nextScene].scene << "\n";
    while (nextDigest < file.digests.size() && file.digests[nextDigest].frame < frame) ++nextDigest;
    const bool digestHere = nextDigest < file.digests.size() && file.digests[nextDigest].frame == frame;
    if (digestHere) {
      const std::vector<replay::PartDigest> now = replay::DigestNow();
      for (const replay::PartDigest& recorded : file.digests[nextDigest].parts) {
        const auto same = std::find_if(now.begin(), now.end(),
                                       [&](const replay::PartDigest& d) { return d.part == recorded.part; });
        if (same == now.end() || same->hash != recorded.hash)
          fault << "frame " << frame << " (scene " << scene << "): the state of \"" << recorded.part
                << "\" differs from the recorded run's\n";
      }
    }
    firstFault = fault.str();
    if (firstFault.empty() && digestHere)
      lastMatch = frame;
    else if (!firstFault.empty())
      firstFault += "(all was as recorded at frame " + std::to_string(lastMatch) + ")\n";
  }
};

TEST(WholeGameReplay, FinishesTheGameFromTheTitleAsRecorded) {
  replay::ReplayFile file;
  std::string error;
  ASSERT_TRUE(replay::ReadReplay(kReplayPath, file, error)) << error;
  ASSERT_GT(file.frames, 0);
  ASSERT_FALSE(file.digests.empty());
  const fs::path data = fs::path(QUORVANE_GAME_DIR) / "dat";
  ASSERT_TRUE(fs::is_directory(data)) << "the bundled data set is missing";

  testing_support::TempWorkingDir dir;
  fs::create_directory_symlink(data, dir.path() / "dat");
  Check check{file, 0, 0, 0, {}};
  headless::Script script;
  script.frames = file.frames;
  script.seed = file.seed;
  script.input = [&file](int frame) {
    return replay::ToFrameInput(frame < static_cast<int>(file.keys.size()) ? file.keys[frame] : 0);
  };
  script.onPresent = [&check](int frame) { check.AtPresent(frame); };
  headless::Install(script);
  ResetRunGlobals();
  ClearCarriedState();
  ASSERT_EQ(RunGame(), 0);

  EXPECT_TRUE(check.firstFault.empty()) << "The replay went astray; the first frame checked that differs:\n"
                                        << check.firstFault << kRegenerate;
  EXPECT_EQ(headless::FramesPresented(), file.frames) << kRegenerate;
  // The scenes in the order of a whole game; a file the search has not finished covers its part.
  std::vector<int> order;
  for (const replay::SceneMark& mark : file.scenes) order.push_back(mark.scene);
  const std::vector<SceneId> whole = {SceneId::Title,  SceneId::Stage1,    SceneId::Stage1Boss, SceneId::Stage2,
                                      SceneId::Stage2Boss, SceneId::Stage3, SceneId::Stage3Boss, SceneId::Stage4,
                                      SceneId::FinalBoss, SceneId::ClearResult, SceneId::BossRushUnlocked,
                                      SceneId::Title};
  const bool finished = file.clearLives >= 0;
  ASSERT_EQ(order.size(), finished ? whole.size() : order.size());
  ASSERT_LE(order.size(), whole.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    EXPECT_EQ(order[i], static_cast<int>(whole[i])) << "scene " << i << " of the recorded run";
  EXPECT_EQ(scene, order.back()) << "where the replay ended";
  if (!finished) return;

  // The save on disk: everything unlocked and the clear at the top of the table, dated today.
  saveRecord = DefaultSaveRecord();
  LoadSaveData();
  EXPECT_EQ(saveRecord.stagesUnlocked, 4);
  EXPECT_EQ(saveRecord.clearLives[0], file.clearLives);
  EXPECT_EQ(saveRecord.clearDates[0].year, script.localTime.year);
  EXPECT_EQ(saveRecord.clearDates[0].month, script.localTime.month);
  EXPECT_EQ(saveRecord.clearDates[0].day, script.localTime.day);
}

}  // namespace
