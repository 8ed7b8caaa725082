// Saving the whole game between two frames and going back to it, on the bundled stages. A snapshot
// put back over another game plays on as the game did after the capture: its state, its pictures,
// the sounds it asks for and the refreshes it waits, lifts, grid and map included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/audio_device.h"
#include "platform/draw.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/random.h"
#include "shell/frame_head.h"
#include "shell/game_snapshot.h"
#include "shell/scene_frame.h"
#include "shell/scenes.h"
#include "simulation/effects.h"
#include "simulation/enemies.h"
#include "simulation/lifts.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "state/camera.h"
#include "state/run_values.h"
#include "tests/support/bundled_game.h"
#include "tools/replay/replay_file.h"

namespace {

using testing_support::BundledGame;
using namespace replay;

Keys held = 0;

void InstallKeys() {
  headless::Script script;
  script.frames = 1 << 30;
  script.input = [](int) { return ToFrameInput(held); };
  headless::Install(script);
}

void EnterScene() { IsBossScene(scene) ? EnterBossScene() : EnterStageScene(); }

// One frame as the game plays it: the scene's step, and on the frame a scene leaves, the next play
// scene entered as the dispatcher enters it. False once the game has left the play scenes.
bool PlayFrame(Keys keys) {
  held = keys;
  EXPECT_TRUE(BeginFrame());
  const bool boss = IsBossScene(playScene.entered);
  if ((boss ? StepBossScene() : StepStageScene()) == SceneStep::Stay) return true;
  boss ? LeaveBossScene() : LeaveStageScene();
  if (!IsPlayScene(scene)) return false;
  EXPECT_TRUE(BeginFrame());
  EnterScene();
  return true;
}

// What a frame shows: the digest of the state after it, its picture, the sounds it asked for and
// the refreshes it waited. The voice a sound got is left out: it depends on what the mixer still
// plays, which no snapshot holds.
struct SoundAsked {
  audiodevice::Event event;
  int sound;
  int value;
  bool operator==(const SoundAsked&) const = default;
};

struct FrameSeen {
  std::vector<PartDigest> state;  // empty between the frames digested
  std::uint64_t picture;
  std::vector<SoundAsked> sounds;
  int blanks;
};

// The state is digested every few frames and at the last one: a value gone astray stays astray,
// and a digest costs many times what a frame does.
constexpr int kStateEvery = 4;

std::uint64_t PictureHash() {
  const auto* bytes = reinterpret_cast<const char*>(headless::Picture());
  return std::hash<std::string_view>{}({bytes, sizeof(std::uint32_t) * kPictureWidth * kPictureHeight});
}

// Frames first to first + count of a key script, fewer when the game leaves the play scenes.
std::vector<FrameSeen> Play(Keys (*keys)(int frame), int first, int count) {
  std::vector<FrameSeen> frames;
  for (int f = first; f < first + count; ++f) {
    const std::size_t sounds = headless::SoundLog().size();
    const int blanks = headless::BlanksWaited();
    const bool goesOn = PlayFrame(keys(f));
    const bool digest = (f - first) % kStateEvery == kStateEvery - 1 || !goesOn || f + 1 == first + count;
    FrameSeen seen{
        digest ? DigestNow() : std::vector<PartDigest>{}, PictureHash(), {}, headless::BlanksWaited() - blanks};
    const auto& log = headless::SoundLog();
    for (std::size_t i = sounds; i < log.size(); ++i) seen.sounds.push_back({log[i].event, log[i].sound, log[i].value});
    frames.push_back(std::move(seen));
    if (!goesOn) break;
  }
  return frames;
}

// "" when the frames agree, else what differs.
std::string Difference(const FrameSeen& a, const FrameSeen& b) {
  std::string what;
  for (std::size_t i = 0; i < a.state.size() && i < b.state.size(); ++i)
    if (a.state[i].hash != b.state[i].hash) what += "the " + a.state[i].part + ", ";
  if (a.picture != b.picture) what += "the picture, ";
  if (a.sounds != b.sounds) what += "the sounds, ";
  if (a.blanks != b.blanks) what += "the refreshes waited, ";
  return what.substr(0, what.size() - std::min<std::size_t>(what.size(), 2));
}

// Names the first frame that differs.
void ExpectSameFrames(const std::vector<FrameSeen>& first, const std::vector<FrameSeen>& second, int from,
                      const char* name) {
  for (std::size_t f = 0; f < first.size() && f < second.size(); ++f) {
    const std::string differs = Difference(first[f], second[f]);
    if (!differs.empty()) {
      ADD_FAILURE() << name << ", frame " << from + f << " after the restore differs in " << differs;
      return;
    }
  }
  EXPECT_EQ(first.size(), second.size()) << name << ": the game left the play scenes at another frame";
}

// Keys that change every few frames, drawn from the frame number: she runs, mostly one way, jumps,
// jumps again in the air, lands on a jump pressed just before, strikes and throws.
Keys Restless(int frame, Keys ahead, Keys back) {
  const std::uint32_t h = static_cast<std::uint32_t>(frame / 3 + 1) * 2654435761u;
  Keys keys = (h >> 29) < 6 ? ahead : (h >> 29) == 6 ? back : 0;
  if (h & 0x100) keys |= kJump;
  if ((h & 0x600) == 0) keys |= kAttack;
  if ((h & 0x3800) == 0) keys |= kKnife;
  return keys;
}
Keys Rightwards(int frame) { return Restless(frame, kRight, kLeft); }
Keys Leftwards(int frame) { return Restless(frame, kLeft, kRight); }

// Right, with a jump pressed every 40 frames and an attack every 25: she meets enemies and lifts.
Keys Steady(int frame) {
  Keys keys = kRight;
  if (frame % 40 < 12) keys |= kJump;
  if (frame % 25 < 2) keys |= kAttack;
  return keys;
}

// Every cell of the map's grid, folded into one number.
std::uint64_t GridHash() {
  std::uint64_t h = kHashStart;
  for (int y = 0; y < GridHeight(); ++y)
    for (int x = 0; x < GridWidth(); ++x) h = (h ^ static_cast<unsigned>(GridCell(x, y))) * 0x100000001B3ull;
  return h;
}

bool SameState(const std::vector<PartDigest>& a, const std::vector<PartDigest>& b) {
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

// A game played from a scene's entry, the snapshot taken, and the frames after it.
struct Scenario {
  const char* name;
  SceneId scene;
  int checkpoint;
  // The run's values, as the menus that led there leave them.
  int stagesUnlocked, startedFromBeginning, bossRushMode, livesLeft;
  unsigned seed;
  Keys (*keys)(int frame);
  int capture;   // frames played before the capture
  int compared;  // frames played after it, or fewer when the game leaves the play scenes
  int bossLife;  // put in at the capture (when above 0), so that the boss falls within the frames
  // What the capture and the frames after it come to, without which they show less.
  bool (*reaches)(const GameSnapshot& atCapture);
};

// Each snapshot is put back over the game the scenario before it left (the first over the last's,
// so the order counts): another scene, other run values, lifts, enemies, camera, keys and
// generator. Whatever the snapshot fails to carry keeps what that game, or the last set-up, gave it,
// and shows in the frames after the restore wherever it counts. Between them the scenarios make
// every value the game carries count: the last fight, caught on the ground before a jump with each
// of the boss's attack picks in use, then the boss's fall and the clear, which leads on by the
// run's values; the third fight of a boss rush, caught in the air where a jump becomes an air jump,
// with the rush's clock and the scrolling back, left with an effect showing; the last fight again,
// caught rising during a slam, up to the boss's next attack pick; stage 4 from its checkpoint, high
// up the map among lifts and enemies; stage 2 from its checkpoint, caught with a jump just pressed
// in the air, among lifts, until she falls into a pit and the stage begins again.
TEST_F(GameSnapshotTest, ARestoreOverAnotherGamePlaysOnAsTheGameDidAfterTheCapture) {
  const Scenario scenarios[] = {
      {"the last fight", SceneId::FinalBoss, 0, 3, 0, 0, 2, 7, Leftwards, 695, 600, 10,
       [](const GameSnapshot&) { return !IsPlayScene(scene); }},
      {"the third fight of a rush", SceneId::Stage3Boss, 0, 4, 0, 1, 1, 9, Rightwards, 231, 70, 0,
       [](const GameSnapshot&) {
         return std::any_of(std::begin(world::effects), std::end(world::effects),
                            [](const EffectRecord& e) { return e.active == 1; });
       }},
      {"the last fight, during a slam", SceneId::FinalBoss, 0, 3, 0, 0, 2, 7, Leftwards, 242, 140, 0,
       [](const GameSnapshot& atCapture) { return atCapture.slamPhoto != nullptr; }},
      {"stage 4", SceneId::Stage4, 1, 4, 1, 0, 4, 5, Rightwards, 300, 40, 0,
       [](const GameSnapshot&) {
         return cameraY > kPictureHeight && std::any_of(std::begin(world::enemies), std::end(world::enemies),
                                                        [](const EnemyRecord& e) { return e.active == 1; });
       }},
      {"stage 2", SceneId::Stage2, 1, 4, 1, 0, 3, 5, Rightwards, 253, 240, 0,
       [](const GameSnapshot&) { return livesLeft == 2 && PhaseIs(StagePhase::Intro); }},
  };
  std::vector<GameSnapshot> saved;
  std::vector<std::vector<FrameSeen>> first;
  for (const Scenario& s : scenarios) {
    testing_support::ResetForScene();
    InstallKeys();
    SeedRandom(s.seed);
    SetScene(s.scene);
    checkpoint = s.checkpoint;
    stagesUnlocked = s.stagesUnlocked;
    startedFromBeginning = s.startedFromBeginning;
    bossRushMode = s.bossRushMode;
    livesLeft = s.livesLeft;
    world::player.hp = 8;  // a rush carries her life from fight to fight; its first fight has all of it
    EnterScene();
    for (int f = 0; f < s.capture; ++f) ASSERT_TRUE(PlayFrame(s.keys(f))) << s.name;
    if (s.bossLife > 0) world::enemies[0].hp = s.bossLife;
    saved.push_back(CaptureGame());
    first.push_back(Play(s.keys, s.capture, s.compared));
    ASSERT_TRUE(s.reaches(saved.back())) << s.name << ": the game no longer comes to what these frames are for";
  }
  for (std::size_t i = 0; i < saved.size(); ++i) {
    const Scenario& s = scenarios[i];
    RestoreGame(saved[i]);
    ExpectSameFrames(first[i], Play(s.keys, s.capture, s.compared), s.capture, s.name);
  }
}

// Restored over the same game, later: the lifts near her have moved and rewritten their grid rows.
TEST_F(GameSnapshotTest, FramesAfterARestoreRepeatTheFramesAfterTheCapture) {
  SetScene(SceneId::Stage1);
  checkpoint = 1;
  EnterStageScene();
  Play(Steady, 0, 200);
  ASSERT_GT(liftCount, 0);
  const GameSnapshot saved = CaptureGame();
  const std::vector<PartDigest> atCapture = DigestNow();
  const std::uint64_t gridAtCapture = GridHash();
  const auto first = Play(Steady, 200, 300);
  ASSERT_NE(GridHash(), gridAtCapture) << "the lifts did not move: the test shows nothing";
  ASSERT_FALSE(SameState(first.back().state, atCapture));

  RestoreGame(saved);
  EXPECT_TRUE(SameState(DigestNow(), atCapture));
  EXPECT_EQ(GridHash(), gridAtCapture);
  ExpectSameFrames(first, Play(Steady, 200, 300), 200, "stage 1");
}

// The boss arena's map replaces the stage's tile codes and grid; the stage's come back with it.
TEST_F(GameSnapshotTest, ARestoreBringsBackTheMapOfItsScene) {
  SetScene(SceneId::Stage1);
  checkpoint = 1;
  EnterStageScene();
  Play(Steady, 0, 150);
  const GameSnapshot saved = CaptureGame();
  const std::uint64_t gridAtCapture = GridHash();
  const auto first = Play(Steady, 150, 100);

  SetScene(SceneId::Stage1Boss);
  EnterBossScene();
  for (int f = 0; f < 30; ++f) {
    ASSERT_TRUE(BeginFrame());
    StepBossScene();
  }
  const GameSnapshot inArena = CaptureGame();

  RestoreGame(saved);
  EXPECT_EQ(GridHash(), gridAtCapture);
  ExpectSameFrames(first, Play(Steady, 150, 100), 150, "stage 1");

  // And back into the arena from the stage.
  RestoreGame(inArena);
  EXPECT_EQ(GridWidth(), 20 * kTileSize);
  EXPECT_EQ(GridHeight(), 15 * kTileSize);
}

// Snapshots taken during two slams of the last fight each bring back the screen their slam took.
TEST_F(GameSnapshotTest, EachSlamBringsBackItsOwnPhotograph) {
  SeedRandom(7);
  SetScene(SceneId::FinalBoss);
  EnterBossScene();
  Play(Leftwards, 0, 242);
  const GameSnapshot firstSlam = CaptureGame();
  const auto afterFirst = Play(Leftwards, 242, 5);
  Play(Leftwards, 247, 316);
  const GameSnapshot secondSlam = CaptureGame();
  const auto afterSecond = Play(Leftwards, 563, 5);
  ASSERT_TRUE(firstSlam.slamPhoto && secondSlam.slamPhoto) << "no slam showing at a capture: the test shows nothing";
  ASSERT_FALSE(*firstSlam.slamPhoto == *secondSlam.slamPhoto) << "the two slams took the same screen";

  RestoreGame(firstSlam);
  ExpectSameFrames(afterFirst, Play(Leftwards, 242, 5), 242, "the first slam");
  RestoreGame(secondSlam);
  ExpectSameFrames(afterSecond, Play(Leftwards, 563, 5), 563, "the second slam");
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
