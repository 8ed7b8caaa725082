// A soak of the whole program on the bundled data: RunGame from each stage and boss scene, from
// the title through the menus, and a boss rush chosen in the start menu, each with seeded random
// keys held for random spans. Every presented frame is checked for the states a crash, a NaN or a
// stray write would leave; a frame count that stops advancing fails the run as a hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/frame.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "shell/run_game.h"
#include "shell/save.h"
#include "simulation/effects.h"
#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"
#include "simulation/items.h"
#include "simulation/lifts.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "state/run_values.h"
#include "tests/support/bundled_game.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using world::player;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
// The sanitizer build runs a frame ten to twenty times slower: its runs are shorter, so the soak
// stays near a minute there. The runs that must get through to a scene keep their length.
constexpr double kSanitizedShare = 0.12;

constexpr int kSceneCount = static_cast<int>(SceneId::BossRushUnlocked) + 1;
constexpr int kPhaseCount = static_cast<int>(StagePhase::BossDefeated) + 1;
// How far outside the map she may be: the death fade lets her fall on for a second below the pit.
constexpr double kMargin = 1000;
// Keyboard reads without a present in between: no screen of the game reads this often per frame.
constexpr int kReadsWithoutPresent = 10000;
// Wall-clock seconds without a read or a present: a loop that neither draws nor reads input.
constexpr int kStallSeconds = 60;

bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Thrown from the kit's callbacks to stop a run at its first fault.
struct SoakStop {
  std::string message;
};

// The keys the heroine is played with, each held and released for random spans; moving right is
// the likeliest so the runs get through the stages. Esc is a rare single-frame press.
struct KeyHabit {
  int key;
  double heldShare;
  int longestSpan;
};
constexpr std::array<KeyHabit, 8> kHabits{{{keycode::Right, 0.6, 90},
                                           {keycode::Left, 0.25, 60},
                                           {keycode::Up, 0.2, 40},
                                           {keycode::Down, 0.15, 40},
                                           {keycode::Z, 0.4, 30},
                                           {keycode::X, 0.35, 40},
                                           {keycode::C, 0.25, 30},
                                           {keycode::A, 0.1, 60}}};
constexpr double kEscPerFrame = 1.0 / 1500;

std::vector<headless::FrameInput> RandomKeys(int frames, unsigned seed, bool pauses) {
  std::vector<headless::FrameInput> out(frames + 1);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> share(0, 1);
  for (const KeyHabit& h : kHabits) {
    std::uniform_int_distribution<int> span(1, h.longestSpan);
    for (int f = 0; f < frames;) {
      const int end = std::min(frames, f + span(rng));
      const bool held = share(rng) < h.heldShare;
      for (; f < end; ++f) out[f].keys[h.key] = held;
    }
  }
  for (int f = 0; pauses && f + 1 < frames; ++f)
    if (share(rng) < kEscPerFrame) {
      out[f].keys[keycode::Escape] = 1;
      out[++f].keys[keycode::Escape] = 0;
    }
  return out;
}

// What a run saw, for its own checks.
struct Seen {
  std::set<std::pair<int, int>> scenePhases;  // (scene, phase) at presents in play scenes
  std::set<int> scenes;
  int presents = 0;
};

// One soak run: where RunGame starts, the keys' seed and any scripted keys before the random ones.
struct SoakCase {
  const char* name;
  SceneId start;
  int frames;  // under the sanitizers: kSanitizedShare of them
  unsigned seed;
  int stagesUnlocked;  // in the save written before the run; -1: no save file
  // Each boss drops to 1 life point as its fight starts and the heroine keeps full life, so
  // random attacks get through the defeats and on to the next scene.
  bool weakBosses = false;
  std::vector<int> prefixKeys = {};  // one key code pressed every other frame, from frame 2
  // A scene the run must show (Title: the start scene itself); a run with weak bosses ends a
  // little after it, and never pauses.
  SceneId reaches = SceneId::Title;
  int checkpoint = 0;
  // She keeps full life in every play scene (a pit still kills), and never pauses.
  bool fullLife = false;
};

// The runs that must get through to a scene end a little after it, however many frames that takes.
bool ClosesAtGoal(const SoakCase& c) { return (c.weakBosses || c.fullLife) && c.reaches != SceneId::Title; }

std::ostream& operator<<(std::ostream& os, const SoakCase& c) { return os << c.name; }

class Soak : public ::testing::TestWithParam<SoakCase> {
 protected:
  void SetUp() override {
    const fs::path data = fs::path(QUORVANE_GAME_DIR) / "dat";
    if (!fs::is_directory(data)) GTEST_SKIP() << "the bundled data set has not been generated";
    fs::create_directory_symlink(data, dir_.path() / "dat");
  }

  static void WriteSave(int unlocked) {
    if (unlocked < 0) {
      fs::remove(kSaveFileName);
      return;
    }
    SaveRecord r = DefaultSaveRecord();
    r.stagesUnlocked = unlocked;
    testing_support::WriteFileBytes(kSaveFileName, ExpandLineFeeds(EncodeSaveRecord(r)));
  }

  // The first broken state of the frame just presented, or "".
  std::string Violation() {
    char buf[256];
    auto fail = [&](const char* what, int index, double value) {
      std::snprintf(buf, sizeof buf, "%s [%d] = %g", what, index, value);
      return std::string(buf);
    };
    if (scene < 0 || scene >= kSceneCount) return fail("scene", 0, scene);
    if (stagePhase < 0 || stagePhase >= kPhaseCount) return fail("stagePhase", 0, stagePhase);
    if (hitStopFrames != 0) return fail("hitStopFrames left after the frame", 0, hitStopFrames);
    if (enemyCount < 0 || enemyCount > kEnemySlots) return fail("enemyCount", 0, enemyCount);
    if (liftCount < 0 || liftCount > kLiftSlots) return fail("liftCount", 0, liftCount);
    if (!Finite({player.x, player.y, player.vy})) return fail("heroine not finite", 0, player.x);
    if (IsPlayScene(scene)) {
      const double width = mapColumns * kTileSize, height = mapRows * kTileSize;
      if (player.x < -kMargin || player.x > width + kMargin) return fail("heroine x", 0, player.x);
      if (player.y < -kMargin || player.y > height + kMargin) return fail("heroine y", 0, player.y);
      // The pit sets -8 after the clamp; the next frame's clamp must have taken it back to 0.
      const bool pitFrame = player.hp == -8 && lastHp_ != -8;
      if ((player.hp < 0 || player.hp > 8) && !pitFrame) return fail("life", 0, player.hp);
      if (player.timeGauge < 0 || player.timeGauge > 9000) return fail("time gauge", 0, player.timeGauge);
    }
    lastHp_ = player.hp;
    for (int i = 0; i < 2; ++i) {
      const ShotRecord& k = player.knives[i];
      if (k.active && !Finite({k.x, k.y, k.vx, k.vy})) return fail("knife", i, k.x);
    }
    for (int i = 0; i < kEnemySlots; ++i) {
      const EnemyRecord& e = world::enemies[i];
      if (e.active && !Finite({e.x, e.y, e.vx, e.vy})) return fail("enemy", i, e.x);
    }
    for (int i = 0; i < kEnemyShotSlots; ++i) {
      const ShotRecord& s = enemyShots[i];
      if (s.active && !Finite({s.x, s.y, s.vx, s.vy, s.angle, s.radius})) return fail("enemy shot", i, s.x);
    }
    for (int i = 0; i < kItemSlots; ++i) {
      const ItemRecord& it = world::items[i];
      if (it.active && !Finite({it.x, it.y, it.vx, it.vy})) return fail("item", i, it.x);
    }
    for (int i = 0; i < kEffectSlots; ++i) {
      const EffectRecord& e = world::effects[i];
      if (e.active && !Finite({e.angle})) return fail("effect", i, e.angle);
    }
    return "";
  }

  // RunGame from the case's scene with its keys. The run must end by the script closing the window
  // (RunGame returns 0) or by quitting from the title (the process exit 0). A run that starts in a
  // play scene ends when it reaches the title: the menus have runs of their own.
  Seen Run(const SoakCase& c) {
    WriteSave(c.stagesUnlocked);
    testing_support::ResetForScene();
    SetScene(c.start);
    checkpoint = c.checkpoint;
    livesLeft = 3;
    lastHp_ = 0;

    const int frames = kSanitized && !ClosesAtGoal(c) ? static_cast<int>(c.frames * kSanitizedShare) : c.frames;
    // The runs that keep her life must get on: no pause menu.
    auto keys = RandomKeys(frames, c.seed, !c.weakBosses && !c.fullLife);
    const int prefixEnd = 2 + 2 * static_cast<int>(c.prefixKeys.size());
    for (int f = 0; f < prefixEnd && f < frames; ++f) keys[f] = {};
    for (std::size_t k = 0; k < c.prefixKeys.size(); ++k) keys[2 + 2 * k].keys[c.prefixKeys[k]] = 1;

    Seen seen;
    std::atomic<long> progress{0};
    std::atomic<int> sceneNow{scene};
    int reads = 0;
    bool weakened = false;
    int framesAtGoal = 0;
    bool closedEarly = false;
    std::string fault;

    headless::Script s;
    s.frames = frames;
    s.seed = c.seed;
    s.input = [&](int frame) {
      ++progress;
      if (++reads > kReadsWithoutPresent)
        throw SoakStop{"hang: " + std::to_string(reads) + " keyboard reads without a present in scene " +
                       std::to_string(scene) + " after frame " + std::to_string(frame)};
      return keys[std::min<std::size_t>(frame, keys.size() - 1)];
    };
    s.onPresent = [&](int frame) {
      ++progress;
      reads = 0;
      sceneNow = scene;
      ++seen.presents;
      seen.scenes.insert(scene);
      if (IsPlayScene(scene)) seen.scenePhases.insert({scene, stagePhase});
      const std::string v = Violation();
      if (!v.empty())
        throw SoakStop{"frame " + std::to_string(frame) + " in scene " + std::to_string(scene) + " phase " +
                       std::to_string(stagePhase) + ": " + v};
      if (PhaseIs(StagePhase::Intro)) weakened = false;  // a fight entered again starts at full life
      // She is kept at full life so the run does not hinge on the seed's luck.
      const bool keepsLife = (c.weakBosses && IsBossScene(scene)) || (c.fullLife && IsPlayScene(scene));
      if (keepsLife && player.hp > 0) player.hp = 8;
      if (c.weakBosses && IsBossScene(scene) && PhaseIs(StagePhase::Playing) && !weakened) {
        world::enemies[0].hp = std::min(world::enemies[0].hp, 1);
        weakened = true;
      }
      const bool leftForTitle = c.start != SceneId::Title && SceneIs(SceneId::Title);
      const bool doneAtGoal = ClosesAtGoal(c) && SceneIs(c.reaches) && ++framesAtGoal > 100;
      if ((leftForTitle || doneAtGoal) && !closedEarly) {
        closedEarly = true;
        headless::CloseWindow();
      }
    };
    headless::Install(s);

    // A loop that neither presents nor reads input cannot be stopped from here: name it and abort.
    // A jthread, so an exception that leaves this function still stops and joins it.
    std::jthread watchdog([&](std::stop_token stop) {
      long last = -1;
      auto since = std::chrono::steady_clock::now();
      while (!stop.stop_requested()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const long now = progress;
        if (now != last) {
          last = now;
          since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(kStallSeconds)) {
          std::fprintf(stderr, "soak %s: hang: no frame for %d s in scene %d\n", c.name, kStallSeconds,
                       sceneNow.load());
          std::abort();
        }
      }
    });

    int result = -2;
    bool quit = false;
    try {
      result = RunGame();
    } catch (const headless::ProcessExit& e) {
      quit = true;
      EXPECT_EQ(e.exitCode, 0);
      EXPECT_TRUE(SceneIs(SceneId::Title)) << "only the title menu quits";
    } catch (const SoakStop& stop) {
      fault = stop.message;
      EndKit();
    }
    watchdog.request_stop();
    watchdog.join();

    EXPECT_EQ(fault, "");
    if (fault.empty() && !quit) {
      EXPECT_EQ(result, 0);
      // A menu whose submenu saw the close presents once more before it sees it too.
      if (!closedEarly) {
        EXPECT_GE(headless::FramesPresented(), frames) << "the window closed by the script";
      }
    }
    EXPECT_FALSE(headless::Started()) << "the kit is shut down at the end";
    return seen;
  }

  testing_support::TempWorkingDir dir_;
  int lastHp_ = 0;
};

TEST_P(Soak, RunsCleanly) {
  const SoakCase& c = GetParam();
  const Seen seen = Run(c);
  if (IsPlayScene(static_cast<int>(c.start))) {
    EXPECT_TRUE(seen.scenePhases.count({static_cast<int>(c.start), static_cast<int>(StagePhase::Playing)}))
        << "the scene was played";
  }
  const SceneId reaches = c.reaches == SceneId::Title ? c.start : c.reaches;
  EXPECT_TRUE(seen.scenes.count(static_cast<int>(reaches))) << "scene " << static_cast<int>(reaches) << " shown";
}

// Enough frames to get well into a stage or through a boss's attacks, few enough that the whole
// soak stays short under the sanitizers.
constexpr int kFrames = 3000;

INSTANTIATE_TEST_SUITE_P(
    Scenes, Soak,
    ::testing::Values(
        SoakCase{"Stage1", SceneId::Stage1, kFrames, 101, 4},
        SoakCase{"Stage1Boss", SceneId::Stage1Boss, kFrames, 102, 4},
        SoakCase{"Stage2", SceneId::Stage2, kFrames, 103, 4},
        SoakCase{"Stage2Boss", SceneId::Stage2Boss, kFrames, 104, 4},
        SoakCase{"Stage3", SceneId::Stage3, kFrames, 105, 4},
        SoakCase{"Stage3Boss", SceneId::Stage3Boss, kFrames, 106, 4},
        SoakCase{"Stage4", SceneId::Stage4, kFrames, 107, 4},
        SoakCase{"FinalBoss", SceneId::FinalBoss, kFrames, 108, 4},
        // No save file yet: the game writes its defaults, and saves again as stages open.
        SoakCase{"Title", SceneId::Title, kFrames, 8, -1},
        // Title: start; start menu: down twice to the rush, then attack.
        SoakCase{"BossRush",
                 SceneId::Title,
                 kFrames,
                 31,
                 4,
                 false,
                 {keycode::Z, keycode::Down, keycode::Down, keycode::Z},
                 SceneId::Stage1Boss},
        // Every fight of a rush won, through to its result and back to the title.
        SoakCase{"BossRushWon",
                 SceneId::Title,
                 5000,
                 32,
                 4,
                 true,
                 {keycode::Z, keycode::Down, keycode::Down, keycode::Z},
                 SceneId::BossRushResult},
        // A normal run's defeat with its banner, on into the next stage.
        SoakCase{"Stage1BossWon", SceneId::Stage1Boss, kFrames, 33, 4, true, {}, SceneId::Stage2},
        // The final clear of a run that opens the boss rush: its notice, then the title.
        SoakCase{"FinalBossWon", SceneId::FinalBoss, kFrames, 34, 3, true, {}, SceneId::BossRushUnlocked},
        // The later half of each stage, where she keeps her life; from stage 4's last
        // checkpoint on through the walk-out into the final fight.
        SoakCase{"Stage1FromCheckpoint", SceneId::Stage1, kFrames, 41, 4, false, {}, {}, 1, true},
        SoakCase{"Stage2FromCheckpoint", SceneId::Stage2, kFrames, 42, 4, false, {}, {}, 1, true},
        SoakCase{"Stage3FromCheckpoint", SceneId::Stage3, kFrames, 43, 4, false, {}, {}, 1, true},
        SoakCase{"Stage4FromCheckpoint", SceneId::Stage4, kFrames, 44, 4, false, {}, {}, 1, true},
        SoakCase{"Stage4FromLastCheckpoint", SceneId::Stage4, kFrames, 45, 4, false, {}, SceneId::FinalBoss, 2, true}),
    [](const ::testing::TestParamInfo<SoakCase>& info) { return std::string(info.param.name); });

}  // namespace
