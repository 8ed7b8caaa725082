#include "simulation/enemies.h"

namespace world {
EnemyRecord enemies[kEnemySlots];
}
std::int32_t enemyCount;

void SetUpStageEnemies() {}

void UpdateEnemies() {}
