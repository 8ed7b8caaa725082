// Saving the whole game between two frames and going back to it, on the bundled stages: the
// frames after a restore come out as they did after the capture, lifts and grid included, also
// when another scene's map was loaded in between.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/frame.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "shell/frame_head.h"
#include "shell/game_snapshot.h"
#include "shell/run_game.h"
#include "shell/scene_frame.h"
#include "shell/scenes.h"
#include "simulation/lifts.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "state/run_values.h"
#include "tests/support/bundled_game.h"
#include "tools/replay/replay_file.h"

namespace {

using testing_support::BundledGame;

replay::Keys held = 0;

void InstallKeys() {
  headless::Script script;
  script.frames = 1 << 30;
  script.input = [](int) { return replay::ToFrameInput(held); };
  headless::Install(script);
}

// Right, with a jump pressed every 40 frames and an attack every 25: she meets enemies and lifts.
replay::Keys KeysOf(int frame) {
  replay::Keys keys = replay::kRight;
  if (frame % 40 < 12) keys |= replay::kJump;
  if (frame % 25 < 2) keys |= replay::kAttack;
  return keys;
}

// Frames of the stage from frame first, with the digest of the state after each.
std::vector<std::vector<replay::PartDigest>> PlayStage(int first, int count) {
  std::vector<std::vector<replay::PartDigest>> digests;
  for (int f = first; f < first + count; ++f) {
    held = KeysOf(f);
    EXPECT_TRUE(BeginFrame());
    EXPECT_EQ(StepStageScene(), SceneStep::Stay) << "frame " << f;
    digests.push_back(replay::DigestNow());
  }
  return digests;
}

// Every cell of the map's grid, folded into one number.
std::uint64_t GridHash() {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (int y = 0; y < GridHeight(); ++y)
    for (int x = 0; x < GridWidth(); ++x) h = (h ^ static_cast<unsigned>(GridCell(x, y))) * 0x100000001B3ull;
  return h;
}

bool EqualDigests(const std::vector<replay::PartDigest>& a, const std::vector<replay::PartDigest>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].part != b[i].part || a[i].hash != b[i].hash) return false;
  return true;
}

class GameSnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_.Loaded()) GTEST_SKIP() << "the bundled data set is missing";
    testing_support::ResetForScene();
    InstallKeys();
    SeedRandom(5);
  }
  BundledGame game_;
};

// From the first checkpoint of stage 1 the lifts near her move and rewrite their grid rows.
TEST_F(GameSnapshotTest, FramesAfterARestoreRepeatTheFramesAfterTheCapture) {
  SetScene(SceneId::Stage1);
  checkpoint = 1;
  EnterStageScene();
  PlayStage(0, 200);
  ASSERT_GT(liftCount, 0);
  const GameSnapshot saved = CaptureGame();
  const std::vector<replay::PartDigest> atCapture = replay::DigestNow();
  const std::uint64_t gridAtCapture = GridHash();
  const auto first = PlayStage(200, 300);
  ASSERT_NE(GridHash(), gridAtCapture) << "the lifts did not move: the test shows nothing";
  ASSERT_FALSE(EqualDigests(first.back(), atCapture));

  RestoreGame(saved);
  EXPECT_TRUE(EqualDigests(replay::DigestNow(), atCapture));
  EXPECT_EQ(GridHash(), gridAtCapture);
  const auto second = PlayStage(200, 300);
  for (std::size_t f = 0; f < first.size(); ++f)
    ASSERT_TRUE(EqualDigests(first[f], second[f])) << "frame " << 200 + f << " differs after the restore";
}

// The boss arena's map replaces the stage's tile codes and grid; the stage's come back with it.
TEST_F(GameSnapshotTest, ARestoreBringsBackTheMapOfItsScene) {
  SetScene(SceneId::Stage1);
  checkpoint = 1;
  EnterStageScene();
  PlayStage(0, 150);
  const GameSnapshot saved = CaptureGame();
  const std::uint64_t gridAtCapture = GridHash();
  const auto first = PlayStage(150, 100);

  SetScene(SceneId::Stage1Boss);
  EnterBossScene();
  for (int f = 0; f < 30; ++f) {
    ASSERT_TRUE(BeginFrame());
    StepBossScene();
  }
  const GameSnapshot inArena = CaptureGame();

  RestoreGame(saved);
  EXPECT_EQ(GridHash(), gridAtCapture);
  const auto second = PlayStage(150, 100);
  for (std::size_t f = 0; f < first.size(); ++f)
    ASSERT_TRUE(EqualDigests(first[f], second[f])) << "frame " << 150 + f << " differs after the restore";

  // And back into the arena from the stage.
  RestoreGame(inArena);
  EXPECT_EQ(GridWidth(), 20 * kTileSize);
  EXPECT_EQ(GridHeight(), 15 * kTileSize);
}

TEST(RandomState, ARestoredGeneratorDrawsTheSameNumbersAgain) {
  SeedRandom(11);
  RandomUpTo(100);
  const RandomState saved = SaveRandomState();
  std::vector<int> first, second;
  for (int i = 0; i < 50; ++i) first.push_back(RandomUpTo(1000));
  RestoreRandomState(saved);
  for (int i = 0; i < 50; ++i) second.push_back(RandomUpTo(1000));
  EXPECT_EQ(first, second);
}

}  // namespace
