#include "simulation/enemy_shots.h"

ShotRecord enemyShots[kEnemyShotSlots];

void UpdateEnemyShots() {}
