// The whole game played from the title at normal difficulty, and then the boss rush it opens: the
// keys of a run found by tools/replay_search.cpp, replayed through RunGame on the bundled data with
// the run's seed. The scenes, the state of the game at chosen frames and the final save must come
// out as they did, and its sound, mixed as a device pulls it, must never reach full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/headless/headless.h"
#include "shell/run_game.h"
#include "shell/save.h"
#include "shell/scene_frame.h"
#include "simulation/player.h"
#include "state/run_values.h"
#include "tests/support/temp_dir.h"
#include "tools/replay/replay_file.h"
#include "tools/replay/replay_mix.h"

namespace {

namespace fs = std::filesystem;

const char* const kReplayPath = QUORVANE_SOURCE_DIR "/tests/fixtures/replay/whole_game.txt";
const char* const kRegenerate =
    "If the game changed on purpose, find the run again from scratch and say so in the commit:\n"
    "  rm tests/fixtures/replay/whole_game.txt\n"
    "  build/replay_search build/game tests/fixtures/replay/whole_game.txt";

// What the rush's rules say of the frames the replay shows, counted apart from the game's own clock
// and its record, so that a rule broken on the way to a regenerated file still shows.
struct RushWatch {
  // Frames in which a fight's play step ran: those that show the fight, and the one in which each
  // boss falls (the play step hands over to the defeat, which has counted its first frame).
  int playFrames = 0;
  int lastScene = -1;
  int lastLife = -1;
  std::vector<std::string> faults;

  void AtPresent(int frame) {
    if (!IsBossScene(scene) || playScene.bossRush != 1) {
      lastScene = -1;
      return;
    }
    const bool defeat = PhaseIs(StagePhase::BossDefeated) || PhaseIs(StagePhase::Cleared);
    const bool fell = defeat && playScene.counters.i == 1;
    if (PhaseIs(StagePhase::Playing) || fell) ++playFrames;
    const int life = world::player.hp;
    if (scene != lastScene && lastScene >= 0 && life != lastLife)
      faults.push_back("frame " + std::to_string(frame) + ": the fight began with life " + std::to_string(life) +
                       ", the one before ended with " + std::to_string(lastLife));
    lastScene = scene;
    lastLife = life;
  }
};

struct Check {
  const replay::ReplayFile& file;
  std::size_t nextScene = 0;
  std::size_t nextDigest = 0;
  int lastMatch = 0;  // the last frame checked before the first fault
  std::string firstFault;
  RushWatch rush;

  void AtPresent(int frame) {
    rush.AtPresent(frame);
    if (!firstFault.empty()) return;
    std::ostringstream fault;
    while (nextScene < file.scenes.size() && file.scenes[nextScene].frame < frame) ++nextScene;
    if (nextScene < file.scenes.size() && file.scenes[nextScene].frame == frame &&
        file.scenes[nextScene].scene != scene)
      fault << "frame " << frame << ": scene " << scene << ", the recorded run was in scene "
            << file.scenes[nextScene].scene << "\n";
    while (nextDigest < file.digests.size() && file.digests[nextDigest].frame < frame) ++nextDigest;
    const bool digestHere = nextDigest < file.digests.size() && file.digests[nextDigest].frame == frame;
    if (digestHere) {
      const std::vector<replay::PartDigest> now = replay::DigestNow();
      for (const replay::PartDigest& recorded : file.digests[nextDigest].parts) {
        const auto same =
            std::find_if(now.begin(), now.end(), [&](const replay::PartDigest& d) { return d.part == recorded.part; });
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

TEST(WholeGameReplay, FinishesTheGameAndTheBossRushFromTheTitleAsRecorded) {
  replay::ReplayFile file;
  std::string error;
  ASSERT_TRUE(replay::ReadReplay(kReplayPath, file, error)) << error;
  ASSERT_GT(file.frames, 0);
  ASSERT_FALSE(file.digests.empty());
  const fs::path data = fs::path(QUORVANE_GAME_DIR) / "dat";
  ASSERT_TRUE(fs::is_directory(data)) << "the bundled data set is missing";

  testing_support::TempWorkingDir dir;
  fs::create_directory_symlink(data, dir.path() / "dat");
  Check check{file, 0, 0, 0, {}, {}};
  headless::Script script = replay::ScriptFor(file);
  script.onPresent = [&check](int frame) { check.AtPresent(frame); };
  replay::ReplayMix mix;
  replay::MixAlong(script, file, mix);
  headless::Install(script);
  ResetRunGlobals();
  replay::ClearCarriedState();
  ASSERT_EQ(RunGame(), 0);

  EXPECT_TRUE(check.firstFault.empty()) << "The replay went astray; the first frame checked that differs:\n"
                                        << check.firstFault << kRegenerate;
  EXPECT_EQ(headless::FramesPresented(), file.frames) << kRegenerate;
  // The bundled data set is mastered for the sum the game really makes (a track under several
  // effects at once, up to three voices of each), and keeps some headroom for a run a little
  // different from this one.
  for (const replay::SceneMix& row : mix.scenes)
    EXPECT_EQ(row.levels.fullScale, 0) << row.name << ": samples of its sound at full scale (build/mix_report "
                                       << "shows the levels of every scene)";
  EXPECT_LE(mix.whole.PeakDb(), -1.0) << "the peak of the whole game's sound, in dB under full scale";
  // The scenes in the order of a whole game and the rush; a file the search has not finished covers
  // its part.
  std::vector<int> order;
  for (const replay::SceneMark& mark : file.scenes) order.push_back(mark.scene);
  const std::vector<SceneId> whole = {SceneId::Title,       SceneId::Stage1,           SceneId::Stage1Boss,
                                      SceneId::Stage2,      SceneId::Stage2Boss,       SceneId::Stage3,
                                      SceneId::Stage3Boss,  SceneId::Stage4,           SceneId::FinalBoss,
                                      SceneId::ClearResult, SceneId::BossRushUnlocked, SceneId::Title,
                                      SceneId::Stage1Boss,  SceneId::Stage2Boss,       SceneId::Stage3Boss,
                                      SceneId::FinalBoss,   SceneId::BossRushResult,   SceneId::Title};
  const bool finished = file.rushFrames >= 0;
  ASSERT_EQ(order.size(), finished ? whole.size() : order.size());
  ASSERT_LE(order.size(), whole.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    EXPECT_EQ(order[i], static_cast<int>(whole[i])) << "scene " << i << " of the recorded run";
  EXPECT_EQ(scene, order.back()) << "where the replay ended";
  if (!finished) return;

  // The rush's clock ran in its frames of play only, and each fight began with the life the one
  // before left.
  EXPECT_EQ(file.rushFrames, check.rush.playFrames) << "the rush's clock counts its frames of play and no others";
  for (const std::string& fault : check.rush.faults) ADD_FAILURE() << fault;

  // The save on disk: everything unlocked, the clear at the top of its table and the rush's time
  // at the top of its own, both dated today; the rest of each table as a new save has it.
  const SaveRecord defaults = DefaultSaveRecord();
  saveRecord = defaults;
  LoadSaveData();
  EXPECT_EQ(saveRecord.stagesUnlocked, 4);
  EXPECT_EQ(saveRecord.clearLives[0], file.clearLives);
  EXPECT_EQ(saveRecord.bossRushTimes[0], file.rushFrames);
  for (const DateTimeRecord& date : {saveRecord.clearDates[0], saveRecord.bossRushDates[0]}) {
    EXPECT_EQ(date.year, script.localTime.year);
    EXPECT_EQ(date.month, script.localTime.month);
    EXPECT_EQ(date.day, script.localTime.day);
  }
  for (int k = 1; k < 6; ++k) {
    EXPECT_EQ(saveRecord.clearLives[k], defaults.clearLives[k]) << "clear table row " << k;
    EXPECT_EQ(saveRecord.bossRushTimes[k], defaults.bossRushTimes[k]) << "boss-rush table row " << k;
  }
}

}  // namespace
