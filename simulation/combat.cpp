#include "simulation/combat.h"

void UpdateEnemyActivation() {}

void CheckEnemyTouchesPlayer() {}

void CheckPlayerHitsEnemy() {}

void CheckShotsHitPlayer() {}
