// Who hurts whom: enemy shots and bodies against the heroine, her strikes and knives against the
// enemies, and which enemies are in play around the camera.
#pragma once

void UpdateEnemyActivation();
// Both work on enemies[currentEnemyIndex].
void CheckEnemyTouchesPlayer();
void CheckPlayerHitsEnemy();
void CheckShotsHitPlayer();
