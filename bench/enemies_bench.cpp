// The enemy table at its fullest: 100 enemies of every ordinary kind in play on one screen,
// updated (activation, the contact and hit checks, the behaviours) and drawn once a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "rendering/enemy_sprites.h"
#include "simulation/combat.h"
#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"
#include "simulation/enemy_update.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "state/asset_tables.h"
#include "state/camera.h"
#include "state/run_values.h"

namespace {

constexpr EnemyKind kOrdinaryKinds[] = {
    EnemyKind::Fuzzball, EnemyKind::FlyingFairy, EnemyKind::WalkingFairy, EnemyKind::BigFairy,  EnemyKind::BucketEnemy,
    EnemyKind::Flower,   EnemyKind::Windmill,    EnemyKind::Fuzzball2,    EnemyKind::Windmill2, EnemyKind::DashingFairy,
    EnemyKind::Flower2,  EnemyKind::BigFairy2,   EnemyKind::Bird,         EnemyKind::Star,
};

// A 60x20-tile room with a floor at row 15, the heroine in the middle of the screen, and all 100
// slots filled in turn with the ordinary kinds, standing on the floor across the screen.
void FullTable() {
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
  world::player.knifeCount = 2;
  for (ShotRecord& s : enemyShots) s = ShotRecord{};
  cameraX = 320;
  cameraY = 0;
  enemyCount = kEnemySlots;
  for (int i = 0; i < kEnemySlots; ++i) {
    const EnemyKind kind = kOrdinaryKinds[i % std::size(kOrdinaryKinds)];
    world::enemies[i] = BuildEnemyRecord(kind, 20 + i % 20, 14);
    world::enemies[i].dead = 0;
    world::enemies[i].hp = 1 << 20;  // nothing dies during the run
  }
}

void BM_EnemyFrame(benchmark::State& state) {
  FullTable();
  const std::vector<EnemyRecord> start(world::enemies, world::enemies + kEnemySlots);
  int frames = 0;
  for (auto _ : state) {
    UpdateEnemyActivation();
    for (currentEnemyIndex = 0; currentEnemyIndex < enemyCount; ++currentEnemyIndex) {
      if (world::enemies[currentEnemyIndex].active != 1) continue;
      CheckEnemyTouchesPlayer();
      CheckPlayerHitsEnemy();
    }
    UpdateEnemies();
    world::player.hurt = 0;
    // Every 200 frames the table starts over, so the enemies stay in play and busy.
    if (++frames % 200 == 0) {
      state.PauseTiming();
      std::copy(start.begin(), start.end(), world::enemies);
      for (ShotRecord& s : enemyShots) s.active = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_EnemyFrame);

void BM_DrawEnemies(benchmark::State& state) {
  FullTable();
  kitcore::ReleaseAllImages();
  kitcore::ResetDrawState();
  for (ImageRecord& image : enemyImages) {
    std::vector<std::uint32_t> pixels(32 * 40, 0xC0FFFFFFu);
    image = ImageRecord{kitcore::AddImageFromPixels(pixels.data(), 32, 40), 32, 40};
  }
  UpdateEnemyActivation();
  for (int i = 0; i < kEnemySlots; i += 3) world::enemies[i].hurt = 1;
  for (auto _ : state) DrawEnemies();
  kitcore::ReleaseAllImages();
}
BENCHMARK(BM_DrawEnemies);

}  // namespace
