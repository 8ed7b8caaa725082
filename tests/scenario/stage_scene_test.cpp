// The stage scenes played on the bundled data through the headless kit: the intro, the camera
// on a walk, the pit and the death fade, the goal and the walk-out, what sets each stage apart,
// the unlock on entry, what every scene entry and the title reset, the points-to-life step, the
// hit stop, and pictures of a few frames.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/draw.h"
#include "platform/frame.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/input.h"
#include "platform/text.h"
#include "shell/run_game.h"
#include "shell/save.h"
#include "shell/scene_frame.h"
#include "shell/scenes.h"
#include "simulation/boss_common.h"
#include "simulation/items.h"
#include "simulation/player.h"
#include "simulation/sound_events.h"
#include "simulation/stage_map.h"
#include "simulation/stage_setup.h"
#include "simulation/world_update.h"
#include "state/asset_tables.h"
#include "state/camera.h"
#include "state/input.h"
#include "state/run_values.h"
#include "tests/support/bundled_game.h"
#include "tests/support/golden.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::BundledGame;
using world::player;

constexpr int kIntroFrames = 91;

// How many pixels of rows [top, bottom) are the fade cover's black.
int BlackPixels(int top = 0, int bottom = 240) {
  int n = 0;
  for (int i = top * 320; i < bottom * 320; ++i) n += headless::Picture()[i] == 0xFF000000u;
  return n;
}
// The sum of every channel of rows [top, bottom).
long long Brightness(int top = 0, int bottom = 240) {
  long long sum = 0;
  for (int i = top * 320; i < bottom * 320; ++i) {
    const std::uint32_t p = headless::Picture()[i];
    sum += (p >> 16 & 255) + (p >> 8 & 255) + (p & 255);
  }
  return sum;
}
// The whole picture is under the opaque cover.
bool Covered() { return BlackPixels() == 320 * 240; }

// Keys by frame (the number of frames presented before it) and a look at every presented frame.
struct SceneRun {
  int frames = 1000;
  std::function<std::vector<int>(int frame)> keys;
  std::function<void(int frame)> onPresent;
};

class StageScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { game_ = std::make_unique<BundledGame>(); }
  static void TearDownTestSuite() { game_.reset(); }

  void SetUp() override {
    if (!game_->Loaded()) GTEST_SKIP() << "the bundled data set has not been generated";
    testing_support::ResetForScene();
    livesLeft = 3;
    SetScene(SceneId::Stage1);
  }

  // Runs the current scene's function once, as the dispatcher would.
  void Play(const SceneRun& run) {
    headless::Script s;
    s.frames = run.frames;
    auto keys = run.keys;
    s.input = [keys](int frame) {
      headless::FrameInput in;
      if (keys)
        for (int k : keys(frame)) in.keys[k] = 1;
      return in;
    };
    s.onPresent = run.onPresent;
    headless::Install(s);
    DispatchScene();
  }

  static std::vector<headless::SoundLogEntry> LogOf(int sound) {
    std::vector<headless::SoundLogEntry> out;
    for (const auto& e : headless::SoundLog())
      if (e.sound == sound) out.push_back(e);
    return out;
  }

  static std::unique_ptr<BundledGame> game_;
};
std::unique_ptr<BundledGame> StageScene::game_;

using audiodevice::Event;

TEST_F(StageScene, IntroLastsNinetyOneFramesAndStartsTheMusicOnItsFirst) {
  const int track = musicTracks[music::kStage1];
  std::vector<int> phases;
  int playsSeenAtFirstPresent = -1;
  std::vector<int> blackAbove, blackBand, whiteInBand, textPixels;
  std::vector<long long> lightAbove;
  Play({.frames = 100, .keys = {}, .onPresent = [&](int frame) {
          phases.push_back(stagePhase);
          if (frame == 1) playsSeenAtFirstPresent = static_cast<int>(LogOf(track).size());
          blackAbove.push_back(BlackPixels(0, 112));
          lightAbove.push_back(Brightness(0, 112));
          blackBand.push_back(BlackPixels(112, 128));
          // The banner's text: white where the first frame's band was white (falling snow is white
          // too, and may cross the band later).
          if (frame == 1)
            for (int i = 112 * 320; i < 128 * 320; ++i)
              if (headless::Picture()[i] == 0xFFFFFFFFu) textPixels.push_back(i);
          int white = 0;
          for (int i : textPixels) white += headless::Picture()[i] == 0xFFFFFFFFu;
          whiteInBand.push_back(white);
        }});
  ASSERT_EQ(phases.size(), 100u);
  for (int f = 1; f <= 90; ++f) EXPECT_EQ(phases[f - 1], static_cast<int>(StagePhase::Intro)) << "frame " << f;
  // The 91st frame is the intro's last, and it already runs the playing step.
  for (int f = 91; f <= 100; ++f) EXPECT_EQ(phases[f - 1], static_cast<int>(StagePhase::Playing)) << "frame " << f;

  EXPECT_EQ(playsSeenAtFirstPresent, 1);
  // The cover starts opaque and is gone from the 46th frame; the banner stays opaque until then
  // and is gone by the last.
  EXPECT_EQ(blackAbove[0], 320 * 112);
  EXPECT_GT(whiteInBand[0], 20) << "the banner's text";
  EXPECT_EQ(blackBand[0] + whiteInBand[0], 320 * 16);
  // Half way through the fade-in the stage shows at about half its light.
  EXPECT_GT(lightAbove[22] * 10, lightAbove[45] * 4);
  EXPECT_LT(lightAbove[22] * 10, lightAbove[45] * 6);
  EXPECT_EQ(blackAbove[45], 0) << "no cover at i = 45";
  EXPECT_EQ(blackBand[45] + whiteInBand[45], 320 * 16) << "banner still opaque at i = 45";
  EXPECT_LT(blackBand[90], 320 * 16 / 2) << "banner gone at i = 90";
  // The stage itself (clouds, drifting particles) may be white here and there on the text's place.
  EXPECT_LT(whiteInBand[90] * 4, whiteInBand[0]) << "the banner's text is gone at i = 90";
  const auto log = LogOf(track);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0].event, Event::Play);
  EXPECT_EQ(log[0].value, 3) << "the stage music loops";
  // Nothing else happens to the music until the window closes and the scene stops it.
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(log.back().event, Event::Stop);
}

TEST_F(StageScene, WalkingRightKeepsTheCameraOnItsAnchorAndTurningSlidesIt) {
  struct Sample {
    double x, camera;
    int facing;
  };
  std::vector<Sample> samples;
  // A wall stands a little to the right of the start.
  constexpr int kRight = 90, kLeft = 20;
  // Input is read from the frame after the intro's last.
  Play({.frames = kIntroFrames + kRight + kLeft,
        .keys =
            [](int frame) {
              if (frame < kIntroFrames) return std::vector<int>{};
              return std::vector<int>{frame < kIntroFrames + kRight ? keycode::Right : keycode::Left};
            },
        .onPresent =
            [&](int frame) {
              if (frame > kIntroFrames) samples.push_back({player.x, cameraXPrecise, player.facing});
            }});
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(kRight + kLeft));
  ASSERT_EQ(samples[kRight - 1].x, 32 + 2 * kRight) << "she walked right unhindered";

  // Walking right at 2 pixels a frame the camera (3 a frame) keeps her centre 128 pixels from
  // the left edge once she has passed it.
  for (int f = 0; f < kRight; ++f) {
    const Sample& s = samples[f];
    EXPECT_EQ(s.camera, std::max(0.0, s.x + 8 - 128)) << "frame " << f;
  }
  // Turned left, the anchor moves to the middle: the camera runs ahead at 3 a frame while she
  // walks at 2, closing the 32 pixels by one a frame.
  for (int k = 1; k <= kLeft; ++k) {
    const Sample& s = samples[kRight - 1 + k];
    ASSERT_EQ(s.facing, 0);
    EXPECT_EQ(s.camera - samples[kRight - 2 + k].camera, -3) << "frame " << k;
    EXPECT_EQ(s.camera - (s.x + 8 - 160), 32 - k) << "frame " << k;
  }
  EXPECT_EQ(cameraX, static_cast<int>(samples.back().camera));
}

// Her top-left corner standing on the first floor in column x with room for her above it.
double FloorBelow(double x) {
  int emptyRows = 0;
  for (int y = 0; y < mapRows * kTileSize; ++y) {
    bool empty = true;
    for (int dx = 0; dx < 16; ++dx) empty = empty && GridCellAt(x + dx, y) == CellKind::Empty;
    if (!empty && emptyRows >= 43) return y - 43;
    emptyRows = empty ? emptyRows + 1 : 0;
  }
  return -1;
}

TEST_F(StageScene, PitTakesHerLifeOnceAndTheDeathFadeRestartsTheStage) {
  struct Case {
    int livesBefore, livesAfter;
  };
  for (const Case c : {Case{3, 2}, Case{-98, -99}, Case{-99, -99}}) {
    SCOPED_TRACE(c.livesBefore);
    SetUp();
    livesLeft = c.livesBefore;
    const int track = musicTracks[music::kStage1];

    constexpr int kFall = kIntroFrames;
    std::vector<int> lives;
    int dyingFrames = 0, firstDyingFrame = 0, blanksBeforeDeath = 0, smallGems = -1, midGems = -1;
    std::vector<long long> light;
    Play({.frames = 400, .keys = {}, .onPresent = [&](int frame) {
            // Below the pit line: y + height/3 (14) reaches 800.
            if (frame == kFall) player.y = 800 - 14;
            if (frame > kFall) lives.push_back(player.hp);
            if (PhaseIs(StagePhase::Dying) && dyingFrames++ == 0) {
              firstDyingFrame = frame;
              blanksBeforeDeath = headless::BlanksWaited();
              smallGems = midGems = 0;
              for (const ItemRecord& item : world::items) {
                if (item.active != 1) continue;
                smallGems += item.kind == static_cast<int>(ItemKind::SmallGem);
                midGems += item.kind == static_cast<int>(ItemKind::MidGem);
              }
            }
            if (PhaseIs(StagePhase::Dying)) light.push_back(Brightness());
          }});
    ASSERT_GE(lives.size(), 3u);
    EXPECT_EQ(lives[0], -8) << "the frame of the fall shows her life gone";
    // She stays below the line, but the latch lets it happen once: from then on the clamp shows 0.
    for (std::size_t f = 1; f < lives.size(); ++f) EXPECT_EQ(lives[f], 0) << "frame " << f;
    // She falls in the frame after the move; the hurt handling finds her life gone in the next
    // frame and, in the one after, holds the picture for 30 blanks and starts the death fade.
    EXPECT_EQ(firstDyingFrame, kFall + 3);
    EXPECT_EQ(blanksBeforeDeath, 30);
    EXPECT_EQ(smallGems, 8 + 12) << "the gems that burst from her";
    EXPECT_EQ(midGems, 4);
    // 121 frames of fade; the last leaves the scene before it is shown.
    EXPECT_EQ(dyingFrames, 120);
    EXPECT_EQ(headless::FramesPresented(), kFall + 2 + 120);
    // The world goes on without her for 60 frames, then the cover comes (not yet full at 119).
    ASSERT_EQ(light.size(), 120u);
    // (Within a few percent: the death fountain's gems fly about in the picture.)
    for (int i = 1; i <= 60; ++i) EXPECT_NEAR(light[i], light[0], light[0] / 20) << "death frame " << i;
    EXPECT_GT(light[90] * 10, light[60] * 4);
    EXPECT_LT(light[90] * 10, light[60] * 6);
    EXPECT_GT(light[119], 0);
    EXPECT_LT(light[119] * 10, light[60]);
    EXPECT_TRUE(SceneIs(SceneId::Stage1)) << "the same stage starts again";
    EXPECT_TRUE(PhaseIs(StagePhase::Intro));
    EXPECT_EQ(livesLeft, c.livesAfter);
    auto log = LogOf(track);
    ASSERT_GE(log.size(), 3u);
    // The music fades with the cover, then stops and gets its full volume back for the restart.
    EXPECT_EQ(log[log.size() - 3].event, Event::Stop);
    EXPECT_EQ(log[log.size() - 2].event, Event::Volume);
    EXPECT_EQ(log[log.size() - 2].value, 0) << "full volume";
    EXPECT_EQ(log.back().event, Event::Stop) << "leaving stops the track once more";
    int fadeSteps = 0;
    for (const auto& e : log) fadeSteps += e.event == Event::Volume;
    EXPECT_EQ(fadeSteps, 121 + 1);

    // The dispatcher enters the stage again: the map, the set-up and the music from the start.
    headless::ClearSoundLog();
    player.hp = 0;
    player.x = 1000;
    Play({.frames = 1, .keys = {}, .onPresent = {}});
    log = LogOf(track);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].event, Event::Play);
    EXPECT_EQ(log[0].value, 3);
    EXPECT_EQ(player.x, 32);
    EXPECT_EQ(player.hp, 8);
  }
}

TEST_F(StageScene, GoalLineWalksHerOutAndEntersTheBossSceneWithHerLife) {
  const int track = musicTracks[music::kStage1];
  double floor = 0;
  int clearedFrames = 0;
  double walkOutStart = 0;
  std::vector<int> rightFlags;
  std::vector<bool> covered;
  Play({.frames = 400,
        .keys = [](int) { return std::vector<int>{keycode::Right}; },
        .onPresent =
            [&](int frame) {
              if (frame == kIntroFrames) {
                player.x = 4464 - 30;
                player.y = floor = FloorBelow(player.x);
                player.hp = 5;
              }
              if (!PhaseIs(StagePhase::Cleared)) return;
              if (clearedFrames++ == 0) walkOutStart = player.x;
              rightFlags.push_back(input.right);
              covered.push_back(Covered());
            }});
  ASSERT_GT(floor, 0) << "a floor before the goal";
  EXPECT_TRUE(SceneIs(SceneId::Stage1Boss));
  EXPECT_EQ(keepLifeOnEntry, 1);
  EXPECT_EQ(input.right, 0);
  EXPECT_TRUE(PhaseIs(StagePhase::Intro));
  EXPECT_EQ(clearedFrames, 120) << "121 frames, the last not shown";
  EXPECT_GE(walkOutStart, 4464);
  EXPECT_LT(walkOutStart, 4464 + 2);
  for (int r : rightFlags) EXPECT_EQ(r, 1);
  // The cover fades in over 60 frames and then hides everything.
  ASSERT_EQ(covered.size(), 120u);
  for (int i = 0; i < 120; ++i) EXPECT_EQ(covered[i], i >= 60) << "clear frame " << i;
  EXPECT_GT(player.x, walkOutStart + 200) << "she walks out to the right by herself";
  const auto log = LogOf(track);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[log.size() - 3].event, Event::Stop);
  EXPECT_EQ(log[log.size() - 2].event, Event::Volume);
  EXPECT_EQ(log[log.size() - 2].value, 0);
  // The boss fight's set-up keeps the life the stage ended with, once.
  ResetStage();
  EXPECT_EQ(player.hp, 5);
  EXPECT_EQ(keepLifeOnEntry, 0);
}

// Where each of the four stages differs from the others: its music, its banner, the pit line
// at the map's bottom edge, the goal line and the scene after it. Each line is met exactly: a
// pixel short of it nothing happens.
TEST_F(StageScene, EachStageHasItsOwnMusicBannerPitGoalAndNextScene) {
  struct Case {
    SceneId scene;
    int track;
    const char* banner;
    int pit, goal;
    SceneId next;
  };
  const Case cases[] = {
      {SceneId::Stage1, 0, "STAGE 1", 800, 4464, SceneId::Stage1Boss},
      {SceneId::Stage2, 2, "STAGE 2", 320, 6752, SceneId::Stage2Boss},
      {SceneId::Stage3, 3, "STAGE 3", 480, 6272, SceneId::Stage3Boss},
      {SceneId::Stage4, 4, "STAGE 4", 1600, 4608, SceneId::FinalBoss},
  };
  // The frames around a line: she is put there after one frame of play is shown and looked at
  // after the next; input is not read before then.
  constexpr int kPut = kIntroFrames, kShort = kIntroFrames + 1, kOn = kIntroFrames + 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.banner);
    SetUp();
    stagesUnlocked = 4;
    SetScene(c.scene);
    // Hanging in the air, so this frame's fall moves her by nothing: her feet a third of her
    // height below her top.
    auto hangAt = [](double y) {
      player.y = y;
      player.vy = 0;
      player.airborne = 1;
    };
    std::vector<std::uint32_t> firstFrame;
    struct Seen {
      double y;
      int hp;
    } shortOfPit{}, onPit{};
    Play({.frames = kOn, .keys = {}, .onPresent = [&](int frame) {
            if (frame == 1) firstFrame.assign(headless::Picture(), headless::Picture() + 320 * 240);
            if (frame == kPut) hangAt(c.pit - 15);
            if (frame == kShort) {
              shortOfPit = {player.y, player.hp};
              hangAt(c.pit - 14);
            }
            if (frame == kOn) onPit = {player.y, player.hp};
          }});
    EXPECT_EQ(shortOfPit.y, c.pit - 15);
    EXPECT_EQ(shortOfPit.hp, 8) << "a pixel above the pit line";
    EXPECT_EQ(onPit.y, c.pit - 14);
    EXPECT_EQ(onPit.hp, -8) << "on the pit line";

    // The stage's own track starts on the first frame and loops; no other music plays.
    for (int t = 0; t < 9; ++t) {
      const auto log = LogOf(musicTracks[t]);
      if (t != c.track) {
        for (const auto& e : log) EXPECT_NE(e.event, Event::Play) << "track " << t;
        continue;
      }
      ASSERT_FALSE(log.empty());
      EXPECT_EQ(log[0].event, Event::Play);
      EXPECT_EQ(log[0].value, 3);
    }
    // The first frame is the cover with the banner over it: its white is the banner's text, and
    // nothing else.
    ASSERT_EQ(firstFrame.size(), 320u * 240u);
    ClearDrawTarget(0);
    SetBlendMode(0, 0);
    SetDrawBrightness(255, 255, 255);
    DrawPlainText(20, 114, c.banner, GetColorValue(255, 255, 255), 0);
    int differ = 0, white = 0;
    for (int i = 0; i < 320 * 240; ++i) {
      const bool want = headless::Picture()[i] == 0xFFFFFFFFu;
      white += want;
      differ += want != (firstFrame[i] == 0xFFFFFFFFu);
    }
    EXPECT_GT(white, 20);
    EXPECT_EQ(differ, 0) << "pixels where the banner is not the text \"" << c.banner << "\" at (20, 114)";

    // The goal: a pixel short of the line she plays on; on it the stage is cleared, and after
    // the walk-out the next scene follows.
    SetUp();
    stagesUnlocked = 4;
    SetScene(c.scene);
    int phaseShort = -1, phaseOn = -1;
    Play({.frames = 400, .keys = {}, .onPresent = [&](int frame) {
            if (frame == kPut) {
              player.x = c.goal - 1;
              player.y = FloorBelow(player.x);
            }
            if (frame == kShort) {
              phaseShort = stagePhase;
              EXPECT_EQ(player.x, c.goal - 1);
              player.x = c.goal;
            }
            if (frame == kOn) phaseOn = stagePhase;
          }});
    EXPECT_EQ(phaseShort, static_cast<int>(StagePhase::Playing));
    EXPECT_EQ(phaseOn, static_cast<int>(StagePhase::Cleared));
    EXPECT_TRUE(SceneIs(c.next));
    EXPECT_EQ(headless::FramesPresented(), kShort + 120);
  }
}

TEST_F(StageScene, EnteringStageTwoUnlocksItAndSavesOnce) {
  namespace fs = std::filesystem;
  struct Case {
    int before, after;
    bool saves;
  };
  for (const Case c : {Case{0, 1, true}, Case{1, 1, false}, Case{4, 4, false}}) {
    SCOPED_TRACE(c.before);
    fs::remove(kSaveFileName);
    SetScene(SceneId::Stage2);
    stagesUnlocked = c.before;
    Play({.frames = 3, .keys = {}, .onPresent = {}});
    EXPECT_EQ(stagesUnlocked, c.after);
    ASSERT_EQ(fs::exists(kSaveFileName), c.saves);
    if (c.saves) {
      std::array<std::uint8_t, kSaveBytes> bytes{};
      const std::string raw = testing_support::ReadFileBytes(kSaveFileName);
      // No 0x0A in a record of defaults and small numbers, so the stored form is the record.
      ASSERT_EQ(raw.size(), bytes.size());
      std::copy(raw.begin(), raw.end(), bytes.begin());
      EXPECT_EQ(DecodeSaveRecord(bytes).stagesUnlocked, c.after);
    }
    EXPECT_TRUE(SceneIs(SceneId::Stage2));
  }
}

// Whatever the run left behind, the title starts a fresh one: no checkpoint, three lives, neither
// a run from the beginning nor a boss rush. The rush's clock keeps its value (the start menu
// clears it), and the title music stops when the title is left.
TEST_F(StageScene, TheTitleStartsAFreshRunButKeepsTheRushClock) {
  SetScene(SceneId::Title);
  checkpoint = 2;
  livesLeft = -7;
  startedFromBeginning = 1;
  bossRushMode = 1;
  bossRushFrames = 4321;
  Play({.frames = 2, .keys = {}, .onPresent = {}});
  EXPECT_EQ(checkpoint, 0);
  EXPECT_EQ(livesLeft, 3);
  EXPECT_EQ(startedFromBeginning, 0);
  EXPECT_EQ(bossRushMode, 0);
  EXPECT_EQ(bossRushFrames, 4321);
  const auto log = LogOf(musicTracks[music::kTitle]);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].event, Event::Play);
  EXPECT_EQ(log[0].value, 3) << "the title music loops";
  EXPECT_EQ(log[1].event, Event::Stop);
}

// The bosses' memory of their last picks belongs to one attempt: every scene entry forgets it,
// a stage's as well as a boss fight's, so no fight begins with the picks of an earlier one.
TEST_F(StageScene, EveryEntryForgetsTheBossesPicks) {
  struct Picks {
    int last, previous, sequence;
    bool operator==(const Picks&) const = default;
  };
  // As the world sees them in its first step, before any boss has acted.
  static std::optional<Picks> atFirstStep;
  SetWorldStepObserver([](WorldStep step) {
    if (step == WorldStep::ShiftInput && !atFirstStep)
      atFirstStep = Picks{bossLastPick, bossPreviousPick, bossSequenceCounter};
  });
  for (SceneId id : {SceneId::Stage1, SceneId::Stage2, SceneId::Stage3, SceneId::Stage4, SceneId::Stage1Boss,
                     SceneId::Stage2Boss, SceneId::Stage3Boss, SceneId::FinalBoss, SceneId::Title}) {
    SCOPED_TRACE(static_cast<int>(id));
    stagesUnlocked = 4;
    SetScene(id);
    bossLastPick = 3;
    bossPreviousPick = 2;
    bossSequenceCounter = 5;
    atFirstStep.reset();
    Play({.frames = 1, .keys = {}, .onPresent = {}});
    // The title runs no world step; nothing there touches the picks after its set-up.
    const Picks seen = id == SceneId::Title ? Picks{bossLastPick, bossPreviousPick, bossSequenceCounter}
                                            : atFirstStep.value_or(Picks{-1, -1, -1});
    EXPECT_EQ(seen, (Picks{0, 0, 0}));
  }
  SetWorldStepObserver(nullptr);
}

// A set-up that leaves her where she is starts the camera on her target all the same, the map's
// last screen when she stands within its last 12 columns: so does the title after a run left at
// the end of a stage.
TEST_F(StageScene, SetUpStartsTheCameraOnItsTargetUpToTheMapsLastScreen) {
  struct Case {
    int columns;
    double x, camera;
  };
  // The target is 128 pixels left of her anchor (x + 8), within 0 .. (columns - 20) x 16.
  const Case cases[] = {{300, 100, 0}, {300, 1000, 880}, {300, 4590, 4470}, {300, 4700, 4480}, {436, 6900, 6656}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    SetScene(SceneId::Title);
    mapColumns = c.columns;
    player.x = c.x;
    Play({.frames = 1, .keys = {}, .onPresent = {}});
    EXPECT_EQ(player.x, c.x);
    EXPECT_EQ(cameraXPrecise, c.camera);
  }
}

TEST_F(StageScene, PointsBuyOneLifeAFrameAndStopAtNinetyNineAtFullLife) {
  static int heals;
  heals = 0;
  SetSoundEffectObserver([](int index) { heals += index == 8; });
  struct Step {
    int hp, points;
  };
  struct Case {
    Step start;
    std::vector<Step> frames;
    int heals;
  };
  const Case cases[] = {
      {{8, 250}, {{8, 99}, {8, 99}}, 0},
      {{6, 250}, {{7, 150}, {8, 50}, {8, 50}}, 2},
      {{7, 100}, {{8, 0}}, 1},
      {{3, 99}, {{3, 99}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start.hp << " life, " << c.start.points << " points");
    heals = 0;
    player.hp = c.start.hp;
    player.points = c.start.points;
    for (const Step& want : c.frames) {
      TurnPointsIntoLife();
      ClampLife();
      EXPECT_EQ(player.hp, want.hp);
      EXPECT_EQ(player.points, want.points);
    }
    EXPECT_EQ(heals, c.heals);
  }
  SetSoundEffectObserver(nullptr);

  for (auto [hp, clamped] : {std::pair{9, 8}, {-8, 0}, {0, 0}, {8, 8}}) {
    player.hp = hp;
    ClampLife();
    EXPECT_EQ(player.hp, clamped);
  }
}

TEST_F(StageScene, HitStopWaitsOnceAfterTheDrawingAndIsForgotten) {
  int blanksAtPresent[3] = {};
  Play({.frames = 3, .keys = {}, .onPresent = [&](int frame) {
          blanksAtPresent[frame - 1] = headless::BlanksWaited();
          if (frame == 1) hitStopFrames = 3;
        }});
  // Presenting counts no blank of its own in the headless kit; only the waits do.
  EXPECT_EQ(blanksAtPresent[1] - blanksAtPresent[0], 3);
  EXPECT_EQ(blanksAtPresent[2] - blanksAtPresent[1], 0);
  EXPECT_EQ(hitStopFrames, 0);
}

// Pictures of the bundled stage 1: the banner over the fading-in stage, the heroine standing near
// the start, and the same place in the negative of time stop.
TEST_F(StageScene, StageOnePictures) {
  Play({.frames = 50, .keys = {}, .onPresent = {}});
  EXPECT_TRUE(testing_support::MatchesGolden("stage1_intro", headless::Picture()));

  SetUp();
  Play({.frames = kIntroFrames + 30, .keys = {}, .onPresent = {}});
  ASSERT_EQ(player.airborne, 0);
  EXPECT_TRUE(testing_support::MatchesGolden("stage1_start", headless::Picture()));

  // The next frame of the same run, in time stop.
  player.timeStopActive = 1;
  ClearDrawTarget(0);
  RunPlayFrameBody();
  EXPECT_TRUE(testing_support::MatchesGolden("time_stop_negative", headless::Picture()));
}

}  // namespace
