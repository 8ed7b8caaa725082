// One frame of each boss: the behaviour alone through a long fight in the
// boss room (the shot pool emptied now and then so spawns keep finding room), and the drawing.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "rendering/boss_sprites_12.h"
#include "rendering/boss_sprites_34.h"
#include "simulation/boss_common.h"
#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"
#include "simulation/final_boss.h"
#include "simulation/player.h"
#include "simulation/stage1_boss.h"
#include "simulation/stage2_boss.h"
#include "simulation/stage3_boss.h"
#include "simulation/stage_map.h"
#include "state/asset_tables.h"
#include "state/camera.h"
#include "state/run_values.h"

namespace {

// The 20x15 room with its floor at rows 12-14, the heroine on it and the boss at its cell.
void BossRoom(SceneId room, EnemyKind kind) {
  // The headless script is installed before any world state is written, with a frame count of 1 <<
  // 30.
  headless::Script script;
  script.frames = 1 << 30;
  headless::Install(script);
  // A fixed seed gives each boss the same random sequence on every run.
  SeedRandom(1);
  scene = static_cast<int>(room);
  mapRows = 15;
  mapColumns = 20;
  // Rows 12, 13 and 14 get tile code 1 and every other row gets 0. BuildCollisionGrid comes only
  // after this fill.
  for (int r = 0; r < mapRows; ++r)
    for (int c = 0; c < mapColumns; ++c) TileCodes[r][c] = r >= 12 ? 1 : 0;
  BuildCollisionGrid();
  world::player = PlayerState{};
  world::player.x = 60;
  world::player.y = 149;
  world::player.width = 16;
  world::player.height = 43;
  // The shot pool and the three pick counters are globals, so they are reset here. Otherwise they
  // would carry state over from an earlier benchmark in the same process.
  for (ShotRecord& s : enemyShots) s = ShotRecord{};
  bossLastPick = bossPreviousPick = bossSequenceCounter = 0;
  // The boss takes slot 0 at cell (17, 11), and enemyCount of 1 limits the table to that slot.
  world::enemies[0] = BuildEnemyRecord(kind, 17, 11);
  world::enemies[0].active = 1;
  enemyCount = 1;
  SetPhase(StagePhase::Playing);
}

// Each BENCHMARK line below instantiates this with one room, one boss kind and that boss's update
// routine.
template <SceneId room, EnemyKind kind, void (*update)(int)>
void BM_BossUpdate(benchmark::State& state) {
  BossRoom(room, kind);
  int frames = 0;
  for (auto _ : state) {
    // The argument 0 is the slot BossRoom put the boss in.
    update(0);
    // Every 600 frames the shots are deactivated with the clock stopped, so the clearing cost
    // stays out of the figure.
    if (++frames % 600 == 0) {
      state.PauseTiming();
      for (ShotRecord& s : enemyShots) s.active = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_BossUpdate<SceneId::Stage1Boss, EnemyKind::Hoarel, UpdateStage1Boss>)->Name("BM_Stage1BossUpdate");
BENCHMARK(BM_BossUpdate<SceneId::Stage2Boss, EnemyKind::Vesko, UpdateStage2Boss>)->Name("BM_Stage2BossUpdate");
BENCHMARK(BM_BossUpdate<SceneId::Stage3Boss, EnemyKind::Dralune, UpdateStage3Boss>)->Name("BM_Stage3BossUpdate");
BENCHMARK(BM_BossUpdate<SceneId::FinalBoss, EnemyKind::Pyrrin, UpdateFinalBoss>)->Name("BM_FinalBossUpdate");

// Draws the boss in each of its states in turn with 48x80 half-transparent frames.
template <SceneId room, EnemyKind kind, void (*draw)(int), int states = 11>
void BM_BossDraw(benchmark::State& state) {
  // The store is emptied before image slots 32 to 95 (64 entries) are filled. The two pixel values
  // alternate by the parity of n.
  BossRoom(room, kind);
  kitcore::ReleaseAllImages();
  kitcore::ResetDrawState();
  for (int n = 32; n <= 95; ++n) {
    std::vector<std::uint32_t> pixels(48 * 80, n % 2 ? 0xFFC04080u : 0x80FFFFFFu);
    enemyImages[n] = ImageRecord{kitcore::AddImageFromPixels(pixels.data(), 48, 80), 48, 80};
  }
  cameraX = cameraY = 0;
  int frame = 0;
  for (auto _ : state) {
    EnemyRecord& e = world::enemies[0];
    // Each state is held 20 frames. For example, with 8 states, frame 165 gives 165 / 20 = 8 and 8
    // % 8 = 0. stateTimer runs 0 to 39, and vx cycles -1, 0, 1, so both facings and a standstill
    // get drawn.
    e.state = frame / 20 % states;
    e.stateTimer = frame % 40;
    e.vx = frame % 3 - 1;
    ++frame;
    draw(0);
  }
  // Releasing the images afterwards lets the next benchmark start from an empty store.
  kitcore::ReleaseAllImages();
}
// The last template argument is the number of states cycled: 8 and 13 here, and the default 11 for
// the next two.
BENCHMARK(BM_BossDraw<SceneId::Stage1Boss, EnemyKind::Hoarel, DrawStage1Boss, 8>)->Name("BM_Stage1BossDraw");
BENCHMARK(BM_BossDraw<SceneId::Stage2Boss, EnemyKind::Vesko, DrawStage2Boss, 13>)->Name("BM_Stage2BossDraw");
BENCHMARK(BM_BossDraw<SceneId::Stage3Boss, EnemyKind::Dralune, DrawStage3Boss>)->Name("BM_Stage3BossDraw");
BENCHMARK(BM_BossDraw<SceneId::FinalBoss, EnemyKind::Pyrrin, DrawFinalBoss>)->Name("BM_FinalBossDraw");

}  // namespace
