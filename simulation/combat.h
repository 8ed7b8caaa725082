// Who hurts whom: enemy shots and bodies against the heroine, her strikes and knives against the
// enemies, and which enemies are in play around the camera.
#pragma once
#include <cstdint>

// The enemy the contact and hit checks work on; enemyCount after the world update's enemy loop.
extern std::int32_t currentEnemyIndex;

void UpdateEnemyActivation();
// Both work on enemies[currentEnemyIndex].
void CheckEnemyTouchesPlayer();
void CheckPlayerHitsEnemy();
void CheckShotsHitPlayer();
