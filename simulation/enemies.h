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

struct EnemyRecord {
  double x;  // left edge
  double y;  // top edge
  double vx;
  double vy;
  std::int32_t kind;  // EnemyKind; NoEnemy in a cleared slot
  std::int32_t width;
  std::int32_t height;
  std::int32_t active;     // in play: updated, colliding, drawn
  std::int32_t hurt;       // hit flash and immunity, cleared 5 frames after the hit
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

// Clears the table and fills it for the current scene (after the heroine is placed).
void SetUpStageEnemies();
// Runs the behaviour of every active, living enemy.
void UpdateEnemies();
