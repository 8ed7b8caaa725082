// The item pool's update and drawing with every slot in use, the effects, the HUD and a steady
// state of each stage's ambient particles.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "rendering/hud.h"
#include "rendering/items_effects.h"
#include "rendering/particles.h"
#include "simulation/effects.h"
#include "simulation/items.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "state/asset_tables.h"
#include "state/camera.h"
#include "state/run_values.h"

namespace {

void PutImage(ImageRecord& record, int w, int h, std::uint32_t argb) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, argb);
  record = {kitcore::AddImageFromPixels(pixels.data(), w, h), w, h};
}

// Stage 1's size with a floor three tiles deep, the heroine on it, one-colour pictures for
// everything drawn here.
void SetUpWorld() {
  headless::Script script;
  script.frames = 1 << 30;
  headless::Install(script);
  SeedRandom(1);
  kitcore::ReleaseAllImages();
  kitcore::ResetDrawState();
  SetScene(SceneId::Stage1);
  mapRows = 50;
  mapColumns = 300;
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c) TileCodes[r][c] = r >= 47 ? 1 : 0;
  BuildCollisionGrid();
  ResetItems();
  ResetEffects();
  ResetAmbientParticles();
  world::player.x = 2000;
  world::player.y = 752 - 43;
  world::player.width = 16;
  world::player.height = 43;
  world::player.hp = 8;
  SetPhase(StagePhase::Dying);  // nothing is picked up: the pool stays full
  cameraX = 1872;
  cameraY = 512;
  for (int i = 0; i <= 24; ++i) PutImage(systemImages[i], 12, 12, 0xFF80C0FF);
  PutImage(systemImages[system_image::kHeart], 36, 36, 0xFFFF8080);
  PutImage(systemImages[system_image::kLeaf], 10, 8, 0xFF60A040);
  PutImage(systemImages[system_image::kSpotlight], 64, 440, 0x80FFFFC0);
  PutImage(projectileImages[projectile_image::kVeskoLaser], 24, 24, 0xFF4080FF);
  PutImage(backgroundImages[background_image::kStage1Back3], 500, 240, 0xFF000000);
  PutImage(backgroundImages[background_image::kStage3Back4], 500, 240, 0xFF302010);
  for (int i = 0; i < 5; ++i) PutImage(effectImages[i], 48, 48, 0xC0FFFFFF);
}

// 1000 gems bursting around the heroine, half free drops and half homing drops.
void FillPool() {
  ResetItems();
  for (int k = 0; k < 50; ++k) SpawnItems(20, k % 4, k % 2, 2000 - 200 + k * 8, 560 + (k % 5) * 20);
}

void BM_UpdateItemsFullPool(benchmark::State& state) {
  SetUpWorld();
  FillPool();
  int frame = 0;
  for (auto _ : state) {
    UpdateItems();
    if (++frame % 200 == 0) {  // before they age out or settle for good
      state.PauseTiming();
      FillPool();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_UpdateItemsFullPool);

void BM_DrawItemsFullPool(benchmark::State& state) {
  SetUpWorld();
  FillPool();
  for (int f = 0; f < 20; ++f) UpdateItems();
  for (auto _ : state) DrawItems();
}
BENCHMARK(BM_DrawItemsFullPool);

void BM_DrawEffectsAllSlots(benchmark::State& state) {
  SetUpWorld();
  for (int i = 0; i < kEffectSlots; ++i) SpawnEffect(i % kEffectKinds, 2000 + 10 * i, 620, 0);
  for (EffectRecord& e : world::effects) e.age = 5;
  for (auto _ : state) DrawEffects();
}
BENCHMARK(BM_DrawEffectsAllSlots);

void BM_DrawStageHud(benchmark::State& state) {
  SetUpWorld();
  SetScene(SceneId::FinalBoss);
  bossRushMode = 1;
  for (auto _ : state) DrawStageHud();
  bossRushMode = 0;
}
BENCHMARK(BM_DrawStageHud);

// Arg: the scene. Run long enough first for the pool to reach its steady state.
void BM_AmbientParticles(benchmark::State& state) {
  SetUpWorld();
  SetScene(static_cast<SceneId>(state.range(0)));
  for (int f = 0; f < 500; ++f) DrawAmbientParticles();
  for (auto _ : state) DrawAmbientParticles();
}
BENCHMARK(BM_AmbientParticles)
    ->Arg(static_cast<int>(SceneId::Stage1))
    ->Arg(static_cast<int>(SceneId::Stage2))
    ->Arg(static_cast<int>(SceneId::Stage3))
    ->Arg(static_cast<int>(SceneId::Stage4));

}  // namespace
