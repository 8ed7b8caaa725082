/*
 * Sets up the enemy table when a scene begins. SetUpStageEnemies clears every slot, then, by the
 * current scene, either copies one of four fixed spawn lists into the leading slots or puts a
 * single boss in slot 0. Each entry becomes a full record through BuildEnemyRecord, which takes
 * size and hit points from a per-kind table and turns a tile cell into a pixel box standing on
 * that cell's floor. enemyCount tells the update how many leading slots to walk. The heroine must
 * already be placed, because an enemy starting left of her is built dead.
 */
#include "simulation/enemies.h"

#include <iterator>

#include "simulation/player.h"
#include "state/run_values.h"

namespace world {
EnemyRecord enemies[kEnemySlots];
}
// How many leading slots the current scene uses: a list's length, 1 in a boss room, or 0 in any
// other scene. UpdateEnemies caps it at kEnemySlots when it reads it.
std::int32_t enemyCount;

namespace {

// Box size in pixels and starting hit points for one kind; BuildEnemyRecord copies hp into both hp
// and hpMax.
struct KindSize {
  std::int32_t width, height, hp;
};

// By EnemyKind value.
constexpr KindSize kKindSizes[kEnemyKindCount] = {
    {20, 20, 10},  {25, 40, 20}, {25, 40, 30},  {25, 40, 40},  {20, 30, 30},  {30, 40, 20},
    {40, 60, 500}, {20, 20, 10}, {20, 20, 10},  {30, 50, 450}, {20, 20, 10},  {30, 40, 40},
    {30, 40, 20},  {25, 40, 40}, {30, 40, 500}, {20, 20, 20},  {20, 20, 100}, {30, 40, 600},
};

// One placement: kind is an EnemyKind value, and column and row name the tile cell the enemy
// stands in, each 16 pixels.
struct Spawn {
  std::int8_t kind;
  std::int16_t column, row;
};

// Entries are built into slots in this order. Columns are not sorted, so the order decides only
// which slot an enemy gets, not where it stands.
constexpr Spawn kStage1Spawns[] = {
    {5, 15, 43},  {1, 24, 45},  {1, 44, 43},  {0, 32, 43},  {0, 34, 41},  {0, 36, 42},  {2, 43, 43},  {0, 56, 42},
    {0, 58, 44},  {2, 65, 45},  {2, 87, 42},  {1, 87, 41},  {5, 82, 44},  {0, 94, 38},  {0, 96, 39},  {0, 98, 40},
    {4, 113, 39}, {3, 115, 46}, {0, 130, 30}, {0, 134, 39}, {0, 135, 33}, {0, 129, 40}, {5, 140, 26}, {0, 144, 23},
    {5, 151, 20}, {2, 157, 11}, {1, 162, 12}, {5, 65, 45},  {2, 161, 46}, {0, 162, 42}, {5, 165, 46}, {5, 169, 44},
    {2, 170, 44}, {3, 184, 45}, {4, 171, 38}, {2, 183, 45}, {1, 190, 41}, {0, 188, 39}, {0, 186, 41}, {2, 196, 38},
    {4, 199, 34}, {0, 203, 38}, {2, 205, 39}, {1, 206, 41}, {5, 137, 34}, {5, 215, 34}, {5, 206, 21}, {5, 218, 10},
    {0, 208, 26}, {0, 214, 23}, {0, 208, 20}, {0, 214, 17}, {0, 208, 14}, {0, 214, 11}, {2, 225, 6},  {3, 225, 10},
    {4, 228, 4},  {0, 240, 6},  {0, 244, 8},  {0, 240, 10}, {0, 244, 12}, {1, 243, 13}, {5, 254, 10}, {1, 263, 12},
    {4, 220, 4}};
constexpr Spawn kStage2Spawns[] = {
    {10, 21, 8},  {10, 23, 9},  {2, 79, 14},  {2, 261, 14},  {7, 34, 8},   {3, 34, 15},  {5, 31, 12},  {0, 44, 6},
    {0, 44, 16},  {0, 52, 6},   {1, 53, 13},  {0, 52, 16},   {10, 62, 10}, {10, 62, 13}, {7, 86, 8},   {7, 87, 10},
    {7, 86, 12},  {5, 78, 14},  {0, 95, 16},  {0, 98, 15},   {8, 101, 17}, {8, 104, 15}, {7, 102, 9},  {8, 106, 6},
    {8, 106, 16}, {5, 125, 10}, {1, 130, 14}, {7, 112, 9},   {8, 146, 18}, {8, 147, 15}, {8, 148, 12}, {10, 150, 6},
    {10, 152, 8}, {7, 166, 5},  {5, 166, 10}, {7, 173, 13},  {0, 183, 7},  {0, 184, 15}, {7, 188, 11}, {1, 192, 10},
    {7, 192, 6},  {0, 190, 15}, {7, 235, 5},  {8, 227, 17},  {8, 229, 15}, {7, 243, 6},  {1, 238, 14}, {11, 392, 14},
    {3, 261, 13}, {7, 262, 4},  {10, 284, 9}, {7, 297, 6},   {8, 280, 15}, {8, 282, 12}, {8, 293, 14}, {10, 278, 8},
    {5, 295, 12}, {7, 314, 14}, {10, 327, 9}, {10, 330, 12}, {7, 341, 10}, {10, 353, 8}, {3, 354, 12}, {8, 313, 7},
    {8, 314, 10}, {10, 325, 6}, {8, 337, 5},  {8, 339, 17},  {7, 380, 13}, {0, 371, 10}, {0, 374, 13}, {0, 377, 10},
    {0, 380, 13}, {7, 390, 10}, {3, 398, 16}, {5, 407, 7},   {7, 398, 10}};
constexpr Spawn kStage3Spawns[] = {
    {12, 377, 7},  {5, 21, 21},   {11, 26, 21},  {7, 26, 18},   {7, 32, 20},   {12, 32, 23},  {1, 37, 21},
    {12, 43, 26},  {7, 46, 19},   {5, 47, 21},   {7, 68, 20},   {12, 66, 25},  {3, 70, 25},   {8, 75, 27},
    {12, 79, 23},  {1, 85, 21},   {8, 95, 19},   {1, 97, 22},   {8, 98, 28},   {8, 101, 22},  {11, 104, 25},
    {7, 109, 18},  {3, 109, 24},  {7, 128, 28},  {8, 131, 22},  {7, 136, 18},  {7, 142, 28},  {8, 143, 22},
    {12, 144, 16}, {7, 145, 13},  {1, 149, 21},  {8, 153, 20},  {7, 155, 24},  {3, 158, 16},  {11, 161, 22},
    {7, 174, 20},  {7, 182, 20},  {13, 181, 24}, {11, 209, 23}, {5, 211, 21},  {7, 213, 16},  {12, 215, 16},
    {8, 216, 11},  {8, 217, 9},   {2, 217, 14},  {12, 220, 12}, {5, 226, 9},   {13, 237, 8},  {8, 234, 3},
    {11, 249, 11}, {7, 255, 7},   {1, 255, 9},   {3, 253, 12},  {12, 261, 19}, {7, 264, 12},  {8, 273, 17},
    {8, 276, 19},  {8, 279, 21},  {8, 281, 19},  {8, 283, 17},  {8, 286, 19},  {8, 289, 21},  {12, 278, 26},
    {2, 285, 23},  {11, 292, 21}, {3, 294, 21},  {7, 297, 23},  {2, 322, 25},  {5, 324, 25},  {1, 326, 21},
    {7, 328, 19},  {7, 330, 19},  {7, 332, 19},  {7, 334, 19},  {8, 340, 17},  {8, 344, 27},  {3, 346, 25},
    {2, 355, 17},  {7, 357, 10},  {2, 359, 13},  {7, 360, 23},  {8, 365, 19},  {12, 367, 10}, {1, 368, 13},
    {8, 371, 13},  {7, 372, 5},   {7, 374, 5},   {7, 373, 19},  {11, 376, 16}, {13, 380, 10}};
constexpr Spawn kStage4Spawns[] = {
    {5, 15, 91},   {11, 16, 94},  {1, 22, 90},   {10, 25, 91},  {1, 27, 91},   {8, 34, 89},   {10, 40, 90},
    {8, 41, 91},   {5, 43, 90},   {13, 50, 93},  {12, 54, 91},  {15, 59, 87},  {7, 59, 88},   {15, 63, 90},
    {1, 72, 88},   {0, 75, 87},   {0, 76, 88},   {12, 78, 91},  {15, 81, 86},  {16, 90, 86},  {8, 95, 89},
    {8, 97, 83},   {8, 104, 89},  {8, 106, 83},  {7, 97, 84},   {7, 104, 84},  {1, 108, 82},  {1, 113, 84},
    {1, 118, 86},  {7, 116, 83},  {15, 124, 86}, {5, 126, 94},  {7, 129, 88},  {13, 131, 90}, {7, 135, 92},
    {15, 139, 91}, {5, 149, 94},  {15, 152, 88}, {2, 154, 89},  {2, 156, 89},  {3, 157, 91},  {5, 163, 90},
    {15, 166, 85}, {1, 172, 85},  {7, 174, 92},  {5, 198, 91},  {2, 198, 93},  {7, 203, 81},  {2, 195, 79},
    {2, 198, 78},  {8, 191, 73},  {1, 192, 70},  {7, 203, 68},  {0, 195, 65},  {0, 196, 63},  {3, 191, 60},
    {7, 203, 56},  {2, 198, 53},  {8, 191, 49},  {2, 191, 43},  {7, 203, 39},  {4, 191, 35},  {12, 191, 33},
    {12, 205, 33}, {15, 202, 28}, {15, 210, 17}, {16, 207, 13}, {1, 218, 7},   {15, 232, 9},  {3, 235, 14},
    {7, 237, 13},  {7, 245, 10},  {8, 247, 16},  {8, 252, 9},   {12, 252, 14}, {12, 257, 11}, {7, 264, 9},
    {11, 267, 12}, {15, 270, 9},  {1, 276, 10},  {1, 279, 11},  {1, 282, 14},  {3, 285, 12}};

// Pins each list's length, and all are within kEnemySlots (100). Adding or removing an entry means
// changing its count here too.
static_assert(std::size(kStage1Spawns) == 65 && std::size(kStage2Spawns) == 77 && std::size(kStage3Spawns) == 90 &&
              std::size(kStage4Spawns) == 83);

template <std::size_t N>
void FillFromList(const Spawn (&list)[N]) {
  // A list longer than the table fails to compile instead of writing past the last slot.
  static_assert(N <= kEnemySlots);
  // Slots from N on are left as SetUpStageEnemies cleared them (NoEnemy, inactive) and lie beyond
  // enemyCount.
  enemyCount = static_cast<std::int32_t>(N);
  for (std::size_t i = 0; i < N; ++i)
    world::enemies[i] = BuildEnemyRecord(static_cast<EnemyKind>(list[i].kind), list[i].column, list[i].row);
}

// A boss room holds one enemy in slot 0 at cell (17, 11). For Hoarel, which is 60 tall, that gives
// x = 272 and y = 12*16 - 60 = 132.
void PlaceBoss(EnemyKind kind) {
  enemyCount = 1;
  world::enemies[0] = BuildEnemyRecord(kind, 17, 11);
}

}  // namespace

EnemyRecord BuildEnemyRecord(EnemyKind kind, int column, int row) {
  // Value-initialized, so every field not set below (vy, hurt, timers, state, prevState) starts at
  // 0.
  EnemyRecord e{};
  const int k = static_cast<int>(kind);
  // For a kind outside the table, returns a zeroed, inactive record marked NoEnemy; UpdateEnemies'
  // switch passes over it.
  if (k < 0 || k >= kEnemyKindCount) {
    e.kind = static_cast<std::int32_t>(EnemyKind::NoEnemy);
    return e;
  }
  e.kind = k;
  e.width = kKindSizes[k].width;
  e.height = kKindSizes[k].height;
  e.hp = e.hpMax = kKindSizes[k].hp;
  // Only these two kinds start moving, leftward at 1 and 1.5 pixels per frame; all others start at
  // rest.
  if (kind == EnemyKind::WalkingFairy) e.vx = -1.0;
  if (kind == EnemyKind::Star) e.vx = -1.5;
  // Cell (24, 45) for kind 1, which is 40 tall: x = 384 and y = 46*16 - 40 = 696, so the bottom
  // edge lands at 736, the cell's bottom.
  e.x = column * 16;
  e.y = (row + 1) * 16 - e.height;
  // With active at 0, UpdateEnemies skips the record until active becomes 1.
  e.active = 0;
  // What lies behind the heroine at a (re)start is already passed: it never comes to life.
  if (e.x < world::player.x) e.dead = 1;
  return e;
}

// N comes from each array's type, so no list needs a separate length constant.
void SpawnListStage1() { FillFromList(kStage1Spawns); }
void SpawnListStage2() { FillFromList(kStage2Spawns); }
void SpawnListStage3() { FillFromList(kStage3Spawns); }
void SpawnListStage4() { FillFromList(kStage4Spawns); }

void SetUpStageEnemies() {
  // Zeroed first, so a scene with no case below ends up with an empty table.
  enemyCount = 0;
  // Only these fields are cleared; a slot that comes into use is rebuilt whole.
  for (EnemyRecord& e : world::enemies) {
    e.kind = static_cast<std::int32_t>(EnemyKind::NoEnemy);
    e.active = 0;
    e.state = 0;
  }
  // scene is read as a SceneId. Each stage scene gets its list, each boss scene its boss, and any
  // other scene keeps the empty table.
  switch (static_cast<SceneId>(scene)) {
    case SceneId::Stage1: SpawnListStage1(); break;
    case SceneId::Stage1Boss: PlaceBoss(EnemyKind::Hoarel); break;
    case SceneId::Stage2: SpawnListStage2(); break;
    case SceneId::Stage2Boss: PlaceBoss(EnemyKind::Vesko); break;
    case SceneId::Stage3: SpawnListStage3(); break;
    case SceneId::Stage3Boss: PlaceBoss(EnemyKind::Dralune); break;
    case SceneId::Stage4: SpawnListStage4(); break;
    case SceneId::FinalBoss: PlaceBoss(EnemyKind::Pyrrin); break;
    default: break;
  }
}
