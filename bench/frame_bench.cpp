// One whole play frame of each stage on the bundled data, headless: clearing, the world update,
// points and life, the camera, every drawing routine and the present.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "platform/frame.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/random.h"
#include "shell/assets.h"
#include "shell/game_snapshot.h"
#include "shell/scene_frame.h"
#include "simulation/stage_map.h"
#include "simulation/stage_setup.h"
#include "state/input.h"
#include "state/run_values.h"

namespace {

namespace fs = std::filesystem;

// The kit started on the bundled data in a temporary working folder (the asset load writes the
// save file there, never into the build's game folder).
class BundledKit {
 public:
  BundledKit() {
    const fs::path data = fs::path(QUORVANE_GAME_DIR) / "dat";
    if (!fs::is_directory(data)) return;
    dir_ = fs::temp_directory_path() / ("quorvane_frame_bench_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    fs::create_directory_symlink(data, dir_ / "dat");
    fs::current_path(dir_);
    headless::Script script;
    script.frames = 1 << 30;
    headless::Install(script);
    if (StartKit() != 0) return;
    LoadGameAssets();
    loaded_ = true;
  }
  ~BundledKit() {
    EndKit();
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  bool loaded() const { return loaded_; }

 private:
  fs::path dir_;
  bool loaded_ = false;
};

const BundledKit& Kit() {
  static BundledKit kit;
  return kit;
}

struct StageEntry {
  SceneId scene;
  int rows, columns;
};
constexpr StageEntry kStages[] = {
    {SceneId::Stage1, 50, 300}, {SceneId::Stage2, 20, 436}, {SceneId::Stage3, 30, 410}, {SceneId::Stage4, 100, 300}};

// Enters the stage at its start, in play, with the right arrow held or not.
void EnterStage(const StageEntry& s, bool walkRight) {
  headless::Script script;
  script.frames = 1 << 30;
  if (walkRight)
    script.input = [](int) {
      headless::FrameInput in;
      in.keys[keycode::Right] = 1;
      return in;
    };
  headless::Install(script);
  SeedRandom(1);
  SetScene(s.scene);
  checkpoint = 0;
  livesLeft = 3;
  mapRows = s.rows;
  mapColumns = s.columns;
  LoadStageCsv();
  ResetStage();
  SetPhase(StagePhase::Playing);
}

void WholeFrame() {
  ClearDrawTarget(0);
  ReadKeyboardState(keyStates);
  RunPlayFrameBody();
  PresentFrame();
}

void BM_PlayFrame(benchmark::State& state) {
  if (!Kit().loaded()) {
    state.SkipWithError("the bundled data set has not been generated");
    return;
  }
  const StageEntry& s = kStages[state.range(0)];
  const bool walk = state.range(1) != 0;
  EnterStage(s, walk);
  for (int i = 0; i < 60; ++i) WholeFrame();  // settled on the ground
  int frames = 0;
  for (auto _ : state) {
    // A walk is started again before it could reach the stage's end.
    if (walk && ++frames % 600 == 0) {
      state.PauseTiming();
      EnterStage(s, walk);
      state.ResumeTiming();
    }
    WholeFrame();
  }
  state.SetLabel(std::string("stage ") + std::to_string(state.range(0) + 1) +
                 (walk ? ", walking right" : ", standing"));
}
BENCHMARK(BM_PlayFrame)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMicrosecond);

// Saving and restoring the whole game between two frames, as a search does for every state it
// tries, after 300 frames of walking into the stage (its lifts moving).
void BM_Snapshot(benchmark::State& state) {
  if (!Kit().loaded()) {
    state.SkipWithError("the bundled data set has not been generated");
    return;
  }
  const StageEntry& s = kStages[state.range(0)];
  const bool restore = state.range(1) != 0;
  EnterStage(s, true);
  for (int i = 0; i < 300; ++i) WholeFrame();
  const GameSnapshot saved = CaptureGame();
  for (auto _ : state) {
    if (restore)
      RestoreGame(saved);
    else
      benchmark::DoNotOptimize(CaptureGame());
  }
  state.SetLabel(std::string("stage ") + std::to_string(state.range(0) + 1) + (restore ? ", restore" : ", capture"));
}
BENCHMARK(BM_Snapshot)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
