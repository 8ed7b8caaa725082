// The boss scenes played on the bundled data through the headless kit: the intro, the entrance
// and play with their music, the defeat and where it leads in a normal run and in a boss rush,
// the rush's clock, its life carried from fight to fight and its end at the first death, the
// pause menu's restart, and where the final fight's clear leads.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/input.h"
#include "shell/run_game.h"
#include "simulation/enemies.h"
#include "simulation/player.h"
#include "state/asset_tables.h"
#include "state/input.h"
#include "state/run_values.h"
#include "tests/support/bundled_game.h"
#include "tests/support/golden.h"

namespace {

using audiodevice::Event;
using testing_support::BundledGame;
using world::player;

constexpr int kIntroFrames = 91;
constexpr int kFirstPlayFrame = 181;  // the entrance ends in the frame that runs play first
constexpr int kDefeatFrames = 481;

// Rows [top, bottom) that are wholly the cover's black.
int BlackPixels(int top, int bottom) {
  int n = 0;
  for (int i = top * 320; i < bottom * 320; ++i) n += headless::Picture()[i] == 0xFF000000u;
  return n;
}

struct SceneRun {
  int frames = 1000;
  // Keys held in the frame after `frame` presents.
  std::function<std::vector<int>(int frame)> keys;
  std::function<void(int frame)> onPresent;
};

class BossScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { game_ = std::make_unique<BundledGame>(); }
  static void TearDownTestSuite() { game_.reset(); }

  void SetUp() override {
    if (!game_->Loaded()) GTEST_SKIP() << "the bundled data set has not been generated";
    testing_support::ResetForScene();
    livesLeft = 3;
    stagesUnlocked = 4;  // no unlock writes in these runs
  }

  // Runs the current scene's function once, as the dispatcher would.
  static void Play(const SceneRun& run) {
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
  static int Count(int sound, Event event) {
    int n = 0;
    for (const auto& e : LogOf(sound)) n += e.event == event;
    return n;
  }

  static std::unique_ptr<BundledGame> game_;
};
std::unique_ptr<BundledGame> BossScene::game_;

TEST_F(BossScene, IntroEntranceAndPlayWithTheMusicOfEachFight) {
  struct Case {
    SceneId scene;
    int rush;
    int track;       // musicTracks index played, -1 none
    int musicFrame;  // the frame whose present first sees it
  };
  const Case cases[] = {
      {SceneId::Stage1Boss, 0, 1, kIntroFrames},
      {SceneId::Stage1Boss, 1, 8, kIntroFrames},
      {SceneId::Stage2Boss, 0, 1, kIntroFrames},
      {SceneId::Stage2Boss, 1, -1, 0},
      {SceneId::Stage3Boss, 1, -1, 0},
      {SceneId::FinalBoss, 0, 5, kFirstPlayFrame},
      {SceneId::FinalBoss, 1, 5, kFirstPlayFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.scene) * 10 + c.rush);
    SetUp();
    SetScene(c.scene);
    bossRushMode = c.rush;
    std::vector<int> phases, plays, covered, clock;
    Play({.frames = 200, .keys = {}, .onPresent = [&](int) {
            phases.push_back(stagePhase);
            int n = 0;
            for (int t : {1, 5, 8}) n += Count(musicTracks[t], Event::Play);
            plays.push_back(n);
            covered.push_back(BlackPixels(0, 240));
            clock.push_back(bossRushFrames);
          }});
    ASSERT_EQ(phases.size(), 200u);
    for (int f = 1; f <= 200; ++f) {
      const StagePhase want = f < kIntroFrames      ? StagePhase::Intro
                              : f < kFirstPlayFrame ? StagePhase::BossEntrance
                                                    : StagePhase::Playing;
      EXPECT_EQ(phases[f - 1], static_cast<int>(want)) << "frame " << f;
      EXPECT_EQ(plays[f - 1], c.track >= 0 && f >= c.musicFrame ? 1 : 0) << "frame " << f;
      // The clock runs in play only: from the entrance's last frame.
      EXPECT_EQ(clock[f - 1], c.rush && f >= kFirstPlayFrame ? f - kFirstPlayFrame + 1 : 0) << "frame " << f;
    }
    if (c.track >= 0) {
      const auto log = LogOf(musicTracks[c.track]);
      EXPECT_EQ(log[0].event, Event::Play);
      EXPECT_EQ(log[0].value, 3) << "the fight's music loops";
    }
    // The fade-in: opaque at first, nothing left of it from the 46th frame; no banner.
    EXPECT_EQ(covered[0], 320 * 240);
    EXPECT_LT(covered[45], 320 * 16);
  }
}

TEST_F(BossScene, DefeatLeadsOnAfterTheBannerInANormalRunAndStraightOnInARush) {
  struct Case {
    SceneId scene;
    int rush;
    SceneId next;
  };
  const Case cases[] = {
      {SceneId::Stage1Boss, 0, SceneId::Stage2}, {SceneId::Stage1Boss, 1, SceneId::Stage2Boss},
      {SceneId::Stage2Boss, 0, SceneId::Stage3}, {SceneId::Stage2Boss, 1, SceneId::Stage3Boss},
      {SceneId::Stage3Boss, 0, SceneId::Stage4}, {SceneId::Stage3Boss, 1, SceneId::FinalBoss},
  };
  constexpr int kHit = 190;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.scene) * 10 + c.rush);
    SetUp();
    SetScene(c.scene);
    bossRushMode = c.rush;
    checkpoint = 1;
    int defeatedFrames = 0, clockAtHit = -1, bannerBlack = 0;
    Play({.frames = 2000, .keys = {}, .onPresent = [&](int frame) {
            // More than was left: defeated all the same.
            if (frame == kHit) {
              world::enemies[0].hp = -5;
              clockAtHit = bossRushFrames;
            }
            if (PhaseIs(StagePhase::BossDefeated)) {
              // i is one past the frame's value at present; the banner is full from 120 to 239.
              if (++defeatedFrames == 151) bannerBlack = BlackPixels(112, 128);
            }
          }});
    EXPECT_TRUE(SceneIs(c.next));
    EXPECT_EQ(checkpoint, 0);
    EXPECT_TRUE(PhaseIs(StagePhase::Intro));
    // The frame after the hit finds the boss beaten and runs the defeat's first step; the 481st
    // leaves before it is shown.
    EXPECT_EQ(defeatedFrames, kDefeatFrames - 1);
    EXPECT_EQ(headless::FramesPresented(), kHit + kDefeatFrames - 1);
    // The rush's clock stands still through the defeat (the frame of the test counted).
    EXPECT_EQ(bossRushFrames, c.rush ? clockAtHit + 1 : 0);
    if (c.rush) {
      EXPECT_LT(bannerBlack, 320 * 16 / 2) << "no banner in a rush";
    } else {
      EXPECT_GT(bannerBlack, 320 * 16 / 2) << "the STAGE CLEAR band";
    }
    const int track = musicTracks[c.rush ? 8 : 1];
    const auto log = LogOf(track);
    // The rush's music runs on into the next fight, except out of the third.
    const bool stops = !c.rush || c.scene == SceneId::Stage3Boss;
    EXPECT_EQ(Count(track, Event::Stop), stops ? (c.rush ? 1 : 2) : 0);
    if (!c.rush) {
      ASSERT_FALSE(log.empty());
      // Faded from i 241 on, silent from 360; back to full after the stop.
      EXPECT_EQ(log.back().event, Event::Stop);
      EXPECT_EQ(Count(track, Event::Volume), 240 + 1);
    }
  }
}

TEST_F(BossScene, RushCarriesLifeToTheNextFightAndTheFirstDeathEndsIt) {
  SetScene(SceneId::Stage1Boss);
  bossRushMode = 1;
  Play({.frames = 1000, .keys = {}, .onPresent = [&](int frame) {
          if (frame == 190) {
            player.hp = 3;
            world::enemies[0].hp = 0;
          }
        }});
  ASSERT_TRUE(SceneIs(SceneId::Stage2Boss));
  const int clockAfterFirst = bossRushFrames;
  int lifeAtStart = -1;
  int dyingFrames = 0;
  Play({.frames = 1000, .keys = {}, .onPresent = [&](int frame) {
          if (frame == 1) lifeAtStart = player.hp;
          if (frame == 200) player.y = 240;  // into the pit
          dyingFrames += PhaseIs(StagePhase::Dying);
        }});
  EXPECT_EQ(lifeAtStart, 3) << "no refill between the fights of a rush";
  EXPECT_TRUE(SceneIs(SceneId::Title));
  EXPECT_EQ(livesLeft, 2);
  EXPECT_EQ(dyingFrames, 120);
  EXPECT_EQ(bossRushMode, 1) << "the title work clears it";
  // The clock ran only through the second fight's play, up to the death.
  EXPECT_GT(bossRushFrames, clockAfterFirst + 15);
  EXPECT_LT(bossRushFrames, clockAfterFirst + 25);
  // On the way to the title the rush's music stops (the death step's stop, then the leaving one).
  EXPECT_EQ(Count(musicTracks[music::kBossRush], Event::Stop), 2);
}

TEST_F(BossScene, NormalRunDeathFightsAgainWithFullLife) {
  SetScene(SceneId::Stage2Boss);
  keepLifeOnEntry = 1;
  player.hp = 2;
  int lifeAtStart = -1;
  Play({.frames = 1000, .keys = {}, .onPresent = [&](int frame) {
          if (frame == 1) lifeAtStart = player.hp;
          if (frame == 200) player.y = 240;
        }});
  EXPECT_EQ(lifeAtStart, 2) << "the life the stage ended with";
  EXPECT_TRUE(SceneIs(SceneId::Stage2Boss));
  EXPECT_EQ(livesLeft, 2);
  EXPECT_EQ(Count(musicTracks[music::kBoss], Event::Stop), 2);  // the death step's, then the leaving one
  Play({.frames = 2, .keys = {}, .onPresent = [&](int frame) {
          if (frame == 1) lifeAtStart = player.hp;
        }});
  EXPECT_EQ(lifeAtStart, 8);
}

TEST_F(BossScene, RushClockStandsStillWhileThePauseMenuIsOpen) {
  SetScene(SceneId::Stage1Boss);
  bossRushMode = 1;
  constexpr int kFrames = 260;
  // Input is read from the frame after the first of play: pause there, close the menu two
  // frames later; the menu shows two frames of its own.
  Play({.frames = kFrames,
        .keys =
            [](int frame) {
              if (frame == kFirstPlayFrame || frame == kFirstPlayFrame + 2) return std::vector<int>{keycode::Escape};
              return std::vector<int>{};
            },
        .onPresent = {}});
  EXPECT_EQ(bossRushFrames, kFrames - (kFirstPlayFrame - 1) - 2);
  EXPECT_TRUE(SceneIs(SceneId::Stage1Boss));
}

TEST_F(BossScene, PauseRestartInARushStopsItsMusicAndBeginsAgainAtTheFirstFight) {
  SetScene(SceneId::Stage2Boss);
  bossRushMode = 1;
  bossRushFrames = 5000;
  checkpoint = 2;
  // Pause, then down to the restart, then choose it.
  Play({.frames = 400,
        .keys =
            [](int frame) {
              if (frame == kFirstPlayFrame) return std::vector<int>{keycode::Escape};
              if (frame == kFirstPlayFrame + 2) return std::vector<int>{keycode::Down};
              if (frame == kFirstPlayFrame + 4) return std::vector<int>{keycode::Z};
              return std::vector<int>{};
            },
        .onPresent = {}});
  EXPECT_TRUE(SceneIs(SceneId::Stage1Boss));
  EXPECT_EQ(checkpoint, 0);
  EXPECT_EQ(bossRushFrames, 0);
  EXPECT_EQ(player.hp, 8);
  EXPECT_EQ(Count(musicTracks[music::kBossRush], Event::Stop), 1);
  // It starts again from its beginning at the end of the first fight's intro.
  headless::ClearSoundLog();
  Play({.frames = kIntroFrames, .keys = {}, .onPresent = {}});
  EXPECT_EQ(Count(musicTracks[music::kBossRush], Event::Play), 1);
}

TEST_F(BossScene, FinalClearLeadsToTheRunsResultTheRushsResultTheUnlockOrTheTitle) {
  struct Case {
    int startedFromBeginning, rush, unlocked;
    SceneId next;
  };
  const Case cases[] = {
      {1, 0, 3, SceneId::ClearResult},      {1, 1, 4, SceneId::ClearResult}, {0, 1, 3, SceneId::BossRushResult},
      {0, 0, 3, SceneId::BossRushUnlocked}, {0, 0, 4, SceneId::Title},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startedFromBeginning * 100 + c.rush * 10 + c.unlocked);
    SetUp();
    SetScene(SceneId::FinalBoss);
    startedFromBeginning = c.startedFromBeginning;
    bossRushMode = c.rush;
    stagesUnlocked = c.unlocked;
    checkpoint = 1;
    int clearedFrames = 0, rightDuringClear = 0, coveredAt420 = 0;
    std::vector<int> volumes;
    Play({.frames = 2000,
          .keys =
              [](int frame) { return frame > kFirstPlayFrame ? std::vector<int>{keycode::Right} : std::vector<int>{}; },
          .onPresent =
              [&](int frame) {
                if (frame == 200) world::enemies[0].hp = 0;
                if (PhaseIs(StagePhase::Cleared)) {
                  ++clearedFrames;
                  rightDuringClear += input.right;
                  if (clearedFrames == 421) coveredAt420 = BlackPixels(0, 240);
                }
              }});
    EXPECT_TRUE(SceneIs(c.next));
    EXPECT_EQ(checkpoint, 0);
    EXPECT_EQ(clearedFrames, kDefeatFrames - 1);
    EXPECT_EQ(rightDuringClear, 0) << "she stands still, whatever is held";
    EXPECT_EQ(coveredAt420, 320 * 240);
    const int track = musicTracks[music::kFinalBoss];
    // The fade over 361 frames, the reset after the stop; the stop comes twice (the step's and
    // the leaving one).
    EXPECT_EQ(Count(track, Event::Volume), 481 + 1);
    EXPECT_EQ(Count(track, Event::Stop), 2);
  }
}

// The stage-1 boss's arena in play: the room, the heroine walked in, the boss sinking from its
// snow jump among the falling flakes, and the heads-up display with the boss's bar.
TEST_F(BossScene, StageOneArenaPicture) {
  constexpr int kFrames = 510;  // the snow jump, sinking, with its flakes falling
  SetScene(SceneId::Stage1Boss);
  std::vector<int> states;
  Play({.frames = kFrames,
        .keys =
            [](int frame) {
              if (frame > kFirstPlayFrame && frame < kFirstPlayFrame + 10) return std::vector<int>{keycode::Right};
              return std::vector<int>{};
            },
        .onPresent = [&](int) { states.push_back(world::enemies[0].state); }});
  ASSERT_EQ(static_cast<int>(states.size()), kFrames);
  EXPECT_EQ(states.back(), 2) << "the boss is in its snow jump";
  EXPECT_TRUE(testing_support::MatchesGolden("stage1_boss_arena", headless::Picture()));
}

}  // namespace
