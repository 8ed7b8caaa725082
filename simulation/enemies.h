// The enemy table: every enemy and boss of a stage or boss room, filled at scene entry.
#pragma once
#include <cstdint>

enum class EnemyKind : std::int32_t {
  NoEnemy = -1,
  Fuzzball = 0,
  FlyingFairy = 1,
  WalkingFairy = 2,
  BigFairy = 3,
  BucketEnemy = 4,
  Flower = 5,
  Hoarel = 6,
  Windmill = 7,
  Fuzzball2 = 8,
  Vesko = 9,
  Windmill2 = 10,
  DashingFairy = 11,
  Flower2 = 12,
  BigFairy2 = 13,
  Dralune = 14,
  Bird = 15,
  Star = 16,
  Pyrrin = 17,
};

inline constexpr int kEnemyKindCount = 18;

struct EnemyRecord {
  double x;  // left edge
  double y;  // top edge
  double vx;
  double vy;
  std::int32_t kind;  // EnemyKind; NoEnemy in a cleared slot
  std::int32_t width;
  std::int32_t height;
  std::int32_t active;  // in play: updated, colliding, drawn
  std::int32_t hurt;    // hit flash and immunity, cleared 5 frames after the hit
  std::int32_t hp;
  std::int32_t hpMax;
  std::int32_t hurtTimer;  // frames since the last hit or the kill
  std::int32_t dead;
  std::int32_t state;
  std::int32_t prevState;
  std::int32_t stateTimer;
  std::int32_t animTimer;
};

inline constexpr int kEnemySlots = 100;

namespace world {
extern EnemyRecord enemies[kEnemySlots];
}
extern std::int32_t enemyCount;

// The record in slot index, or nullptr for an index outside the table.
inline EnemyRecord* EnemySlot(int index) {
  return index >= 0 && index < kEnemySlots ? &world::enemies[index] : nullptr;
}

inline bool EnemyIs(const EnemyRecord& e, EnemyKind kind) { return e.kind == static_cast<std::int32_t>(kind); }
// The box centre with integer halves, as every rule that aims, faces or drops from an enemy uses.
inline double EnemyCentreX(const EnemyRecord& e) { return e.x + e.width / 2; }
inline double EnemyCentreY(const EnemyRecord& e) { return e.y + e.height / 2; }

// A whole record for an enemy of kind standing in tile cell (column, row): its bottom edge on the
// cell's bottom edge, inactive, and dead already when it lies left of the heroine. A kind outside
// the table gives a cleared slot.
EnemyRecord BuildEnemyRecord(EnemyKind kind, int column, int row);

// Clears the table and fills it for the current scene (after the heroine is placed).
void SetUpStageEnemies();
// Each sets enemyCount to its list's length and builds the slots in list order.
void SpawnListStage1();
void SpawnListStage2();
void SpawnListStage3();
void SpawnListStage4();
