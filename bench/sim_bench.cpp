// Scene entry (map read, grid build, set-up) and one world update, on the bundled maps when they
// have been generated, else on synthetic maps of the same sizes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless/headless.h"
#include "platform/random.h"
#include "simulation/stage_map.h"
#include "simulation/stage_setup.h"
#include "simulation/world_update.h"
#include "state/run_values.h"

namespace {

struct MapScene {
  SceneId scene;
  int rows, columns;
};
constexpr MapScene kMaps[] = {
    {SceneId::Stage1, 50, 300},    {SceneId::Stage1Boss, 15, 20}, {SceneId::Stage2, 20, 436},
    {SceneId::Stage2Boss, 15, 20}, {SceneId::Stage3, 30, 410},    {SceneId::Stage3Boss, 15, 20},
    {SceneId::Stage4, 100, 300},   {SceneId::FinalBoss, 15, 20},
};

// A map with ground, steps and one-way ledges in every scene's solid and platform codes.
void WriteSyntheticMap(const MapScene& m) {
  std::ofstream out(StageCsvPath(static_cast<int>(m.scene)), std::ios::binary);
  for (int r = 0; r < m.rows; ++r) {
    for (int c = 0; c < m.columns; ++c) {
      int code = 0;
      if (r >= m.rows - 3)
        code = 1;
      else if ((c / 7) % 5 == 2 && r == m.rows - 6)
        code = 5;
      else if ((c * 31 + r * 17) % 23 == 0)
        code = 2;
      out << code << (c + 1 < m.columns ? "," : "\r\n");
    }
  }
}

// Runs in the bundled data folder when it exists, else in a temporary one with synthetic maps.
class DataFolder {
 public:
  DataFolder() {
    headless::Script script;
    script.frames = 1 << 30;
    headless::Install(script);
    SeedRandom(1);
    const std::filesystem::path game = QUORVANE_GAME_DIR;
    if (std::filesystem::exists(game / "dat" / "stage4.csv")) {
      std::filesystem::current_path(game);
      bundled_ = true;
      return;
    }
    const auto dir = std::filesystem::temp_directory_path() / "quorvane_sim_bench";
    std::filesystem::create_directories(dir / "dat");
    std::filesystem::current_path(dir);
    for (const auto& m : kMaps) WriteSyntheticMap(m);
  }
  bool bundled() const { return bundled_; }

 private:
  bool bundled_ = false;
};

const DataFolder& Data() {
  static DataFolder folder;
  return folder;
}

void EnterScene(const MapScene& m) {
  SetScene(m.scene);
  checkpoint = 0;
  mapRows = m.rows;
  mapColumns = m.columns;
  LoadStageCsv();
  ResetStage();
}

// The very first entry pays for the grid's pages; it must run before any other benchmark here.
void BM_Stage4EntryFirst(benchmark::State& state) {
  state.SetLabel(Data().bundled() ? "bundled map" : "synthetic map");
  for (auto _ : state) EnterScene(kMaps[6]);
}
BENCHMARK(BM_Stage4EntryFirst)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Stage4EntryRepeated(benchmark::State& state) {
  state.SetLabel(Data().bundled() ? "bundled map" : "synthetic map");
  for (auto _ : state) EnterScene(kMaps[6]);
}
BENCHMARK(BM_Stage4EntryRepeated)->Unit(benchmark::kMillisecond);

void BM_Stage4GridBuildOnly(benchmark::State& state) {
  EnterScene(kMaps[6]);
  for (auto _ : state) BuildCollisionGrid();
}
BENCHMARK(BM_Stage4GridBuildOnly)->Unit(benchmark::kMillisecond);

void BM_UpdateWorldStage1(benchmark::State& state) {
  state.SetLabel(Data().bundled() ? "bundled map" : "synthetic map");
  EnterScene(kMaps[0]);
  SetPhase(StagePhase::Playing);
  for (int i = 0; i < 60; ++i) UpdateWorld();  // settled on the ground
  for (auto _ : state) UpdateWorld();
}
BENCHMARK(BM_UpdateWorldStage1)->Unit(benchmark::kMicrosecond);

// For the peak resident size of a process that enters every map (run under /usr/bin/time -v).
void BM_EnterAllEightMaps(benchmark::State& state) {
  Data();
  for (auto _ : state)
    for (const auto& m : kMaps) EnterScene(m);
}
BENCHMARK(BM_EnterAllEightMaps)->Unit(benchmark::kMillisecond);

}  // namespace
