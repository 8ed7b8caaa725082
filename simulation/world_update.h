// One frame of the whole stage world.
#pragma once

void UpdateWorld();

// The steps of a frame, for tests that watch which of them run.
enum class WorldStep {
  ShiftInput,
  ReadInput,
  UpdateItems,
  UpdateEnemyActivation,
  EnemyChecks,  // contact and hit checks of one active enemy
  UpdateLiftActivity,
  UpdateEnemies,
  UpdateEnemyShots,
  MoveLifts,
  CheckShotsHitPlayer,
  PlayerSteps,
  UpdateEffectLifetimes,
};
using WorldStepObserver = void (*)(WorldStep step);
void SetWorldStepObserver(WorldStepObserver observer);
