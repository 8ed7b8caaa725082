#include "simulation/world_update.h"

#include "simulation/combat.h"
#include "simulation/effects.h"
#include "simulation/enemies.h"
#include "simulation/enemy_update.h"
#include "simulation/items.h"
#include "simulation/lifts.h"
#include "simulation/player.h"
#include "simulation/player_actions.h"
#include "simulation/shot_kinds.h"
#include "state/input.h"
#include "state/run_values.h"

namespace {
WorldStepObserver observer;

void Mark(WorldStep step) {
  if (observer) observer(step);
}

void RunPlayerSteps() {
  Mark(WorldStep::PlayerSteps);
  MovePlayerHorizontally();
  UpdatePlayerVertical();
  UpdatePlayerActions();
  UpdatePlayerJump();
  UpdatePlayerHurt();
}
}  // namespace

void SetWorldStepObserver(WorldStepObserver o) { observer = o; }

// The order decides who sees whose changes within a frame: combat before the enemies move, the
// frozen things skipped as one block during time stop, the heroine after enemies and shots.
void UpdateWorld() {
  Mark(WorldStep::ShiftInput);
  ShiftInputHistory();
  // In the other phases the flags keep what the scene wrote (the walk-out holds right).
  if (PhaseIs(StagePhase::Playing) || PhaseIs(StagePhase::BossDefeated)) {
    Mark(WorldStep::ReadInput);
    ReadInput();
  }

  Mark(WorldStep::UpdateItems);
  UpdateItems();
  Mark(WorldStep::UpdateEnemyActivation);
  UpdateEnemyActivation();

  // The hurt timer runs here, not in the behaviours, so a hit enemy recovers during time stop.
  for (currentEnemyIndex = 0; currentEnemyIndex < enemyCount; ++currentEnemyIndex) {
    EnemyRecord& enemy = world::enemies[currentEnemyIndex];
    if (enemy.active != 1) continue;
    Mark(WorldStep::EnemyChecks);
    CheckEnemyTouchesPlayer();
    CheckPlayerHitsEnemy();
    if (enemy.hurt == 1) {
      ++enemy.hurtTimer;
      if (enemy.hurtTimer >= 5 && enemy.dead != 1) enemy.hurt = 0;
    }
  }

  Mark(WorldStep::UpdateLiftActivity);
  UpdateLiftActivity();

  if (world::player.timeStopActive != 1) {
    Mark(WorldStep::UpdateEnemies);
    UpdateEnemies();
    Mark(WorldStep::UpdateEnemyShots);
    UpdateEnemyShots();
    Mark(WorldStep::MoveLifts);
    MoveLifts();
  }

  switch (static_cast<StagePhase>(stagePhase)) {
    case StagePhase::Playing:
      Mark(WorldStep::CheckShotsHitPlayer);
      CheckShotsHitPlayer();
      RunPlayerSteps();
      break;
    case StagePhase::Cleared:
    case StagePhase::BossEntrance:
    case StagePhase::BossDefeated: RunPlayerSteps(); break;
    default: break;
  }

  Mark(WorldStep::UpdateEffectLifetimes);
  UpdateEffectLifetimes();
}
