#include "simulation/enemy_shots.h"

ShotRecord enemyShots[kEnemyShotSlots];

void SpawnEnemyShot(ShotKind, std::int32_t, double, double, double) {}

void UpdateEnemyShots() {}
