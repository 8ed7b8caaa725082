// The enemy shot pool at its worst: every entry in use, updated and drawn once a frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "rendering/enemy_shot_sprites.h"
#include "simulation/enemy_shots.h"
#include "simulation/player.h"
#include "simulation/shot_kinds.h"
#include "simulation/stage_map.h"
#include "state/asset_tables.h"
#include "state/camera.h"
#include "state/run_values.h"

namespace {

// A 60x20-tile room with a floor, the heroine in the middle, and the pool filled with a mix of
// kinds that stay alive (spiral coins and snowflakes) and kinds that come and go.
void FullPool() {
  headless::Script script;
  script.frames = 1 << 30;
  headless::Install(script);
  SeedRandom(1);
  scene = static_cast<int>(SceneId::Stage1);
  mapRows = 20;
  mapColumns = 60;
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c) TileCodes[r][c] = r >= 15 ? 1 : 0;
  BuildCollisionGrid();
  world::player = PlayerState{};
  world::player.x = 480;
  world::player.y = 197;
  world::player.width = 16;
  world::player.height = 43;
  for (ShotRecord& s : enemyShots) s = ShotRecord{};
  for (int i = 0; i < kEnemyShotSlots; ++i) {
    const double x = 200 + (i * 37) % 560;
    switch (i % 5) {
      case 0: SpawnEnemyShot(ShotKind::SpiralCoinCcw, 1, x, 120, i); break;
      case 1: SpawnEnemyShot(ShotKind::Snowflake, 1, x, 20, 1); break;
      case 2: SpawnEnemyShot(ShotKind::AngledPellet, 1, x, 100, 0.01 * i); break;
      case 3: SpawnEnemyShot(ShotKind::IceWaveLeft, 1, x, 150, 0); break;
      default: SpawnEnemyShot(ShotKind::HomingMissile, 1, x, 60, 0); break;
    }
  }
}

void BM_UpdateFullShotPool(benchmark::State& state) {
  FullPool();
  std::vector<ShotRecord> start(enemyShots, enemyShots + kEnemyShotSlots);
  int frames = 0;
  for (auto _ : state) {
    UpdateEnemyShots();
    // Every 60 frames the pool starts over, so it stays full.
    if (++frames % 60 == 0) {
      state.PauseTiming();
      std::copy(start.begin(), start.end(), enemyShots);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_UpdateFullShotPool);

void BM_DrawFullShotPool(benchmark::State& state) {
  FullPool();
  kitcore::ReleaseAllImages();
  kitcore::ResetDrawState();
  for (int n = 0; n < 23; ++n) {
    std::vector<std::uint32_t> pixels(12 * 12, 0xC0FFFFFFu);
    projectileImages[n] = ImageRecord{kitcore::AddImageFromPixels(pixels.data(), 12, 12), 12, 12};
  }
  cameraX = 320;
  cameraY = 0;
  for (int n = 0; n < 30; ++n) UpdateEnemyShots();
  for (auto _ : state) DrawEnemyShots();
  kitcore::ReleaseAllImages();
}
BENCHMARK(BM_DrawFullShotPool);

}  // namespace
