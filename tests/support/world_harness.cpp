/*
 * Sets up and drives the simulation's global state for tests. ResetWorld clears the world tables,
 * camera and input, installs a headless backend, and sends sound effects to a local log.
 * LoadFixtureMap turns ASCII rows into tile codes and rebuilds the collision grid. StepWorld turns
 * the Key bitmask into the key-state array before each UpdateWorld call. Calling ResetWorld at the
 * start of each test keeps state from earlier tests out of the next.
 */
#include "tests/support/world_harness.h"

#include <cstring>
#include <stdexcept>

#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/random.h"
#include "simulation/combat.h"
#include "simulation/effects.h"
#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"
#include "simulation/items.h"
#include "simulation/lifts.h"
#include "simulation/player.h"
#include "simulation/sound_events.h"
#include "simulation/stage_map.h"
#include "simulation/world_update.h"
#include "state/camera.h"
#include "state/input.h"
#include "state/run_values.h"

namespace testing_support {
namespace {

// Shared by every test in the process; only ResetWorld and ClearSoundLog empty it.
std::vector<int> soundLog;

void RecordSound(int index) { soundLog.push_back(index); }

void WriteKeys(unsigned keys) {
  // Cleared first so that keys held in the previous step are released when they are not in the new
  // mask.
  std::memset(keyStates, 0, sizeof keyStates);
  auto set = [keys](unsigned key, int code) {
    if (keys & key) keyStates[code] = 1;
  };
  set(kLeft, keycode::Left);
  set(kRight, keycode::Right);
  set(kUp, keycode::Up);
  set(kDown, keycode::Down);
  set(kAttack, keycode::Z);
  set(kJump, keycode::X);
  set(kProjectile, keycode::C);
  set(kSpecial, keycode::A);
  set(kPause, keycode::Escape);
}

// The code of a one-way platform tile in the scene's tile classes.
int PlatformCode(int scene) {
  // Scans all 256 codes and takes the lowest whose tile class is Platform; throws if the scene has
  // none.
  for (int code = 0; code < 256; ++code)
    if (TileClass(scene, code) == CellKind::Platform) return code;
  throw std::invalid_argument("scene without platform tiles");
}

}  // namespace

void ResetWorld(unsigned seed) {
  headless::Script script;
  // 2^30 frames, so the headless script does not run out during a test.
  script.frames = 1 << 30;
  script.seed = seed;
  headless::Install(script);
  SeedRandom(seed);

  ResetRunGlobals();
  ResetPlayerState();
  for (auto& e : world::enemies) e = EnemyRecord{};
  for (auto& i : world::items) i = ItemRecord{};
  for (auto& e : world::effects) e = EffectRecord{};
  for (auto& l : world::lifts) l = LiftRecord{};
  for (auto& s : enemyShots) s = ShotRecord{};
  // The enemies' activation reads the camera, which a scene run before may have left anywhere.
  cameraXPrecise = cameraYPrecise = 0;
  cameraX = cameraY = 0;
  enemyCount = 0;
  liftCount = 0;
  currentEnemyIndex = 0;
  input = InputState{};
  std::memset(keyStates, 0, sizeof keyStates);
  SetWorldStepObserver(nullptr);

  soundLog.clear();
  SetSoundEffectObserver(RecordSound);
  SetPhase(StagePhase::Playing);
}

void LoadFixtureMap(const std::vector<std::string>& rows, int scene) {
  // Rejects empty art and art with more rows than the tile-code array holds; the column limit
  // below is checked against the longest row.
  if (rows.empty() || rows.size() > kTileCodeRows) throw std::invalid_argument("fixture rows");
  std::size_t columns = 0;
  for (const auto& row : rows) columns = std::max(columns, row.size());
  if (columns == 0 || columns > kTileCodeColumns) throw std::invalid_argument("fixture columns");

  ::scene = scene;
  mapRows = static_cast<int>(rows.size());
  mapColumns = static_cast<int>(columns);
  const int platform = PlatformCode(scene);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < columns; ++c) {
      // Short rows are padded with spaces, which become empty tiles; for example, rows {"#", "##"}
      // give a 2x2 map whose top-right code is 0.
      const char ch = c < rows[r].size() ? rows[r][c] : ' ';
      TileCodes[r][c] = ch == '#' ? 1 : ch == '=' ? platform : 0;
    }
  BuildCollisionGrid();
}

void PlaceHeroine(double x, double y) {
  PlayerState& p = world::player;
  p.x = x;
  p.y = y;
  p.walkSpeed = 2.0;
  p.vy = 0;
  p.moveDir = 1;
  p.facing = 1;
  p.airborne = 0;
  p.prevAirborne = 0;
  p.width = 16;
  p.height = 43;
  p.hp = 8;
  p.knifeCount = 2;
}

// A floorRow of 100 puts her top at 57, so her 43 rows span 57 to 99, just above the floor.
void PlaceHeroineOnFloor(double x, int floorRow) { PlaceHeroine(x, floorRow - 43); }

void StepWorld(unsigned keys) {
  WriteKeys(keys);
  UpdateWorld();
}

void StepWorld(unsigned keys, int frames) {
  for (int i = 0; i < frames; ++i) StepWorld(keys);
}

const std::vector<int>& SoundLog() { return soundLog; }
void ClearSoundLog() { soundLog.clear(); }
int CountSound(int index) {
  int n = 0;
  for (int s : soundLog) n += s == index;
  return n;
}

}  // namespace testing_support
