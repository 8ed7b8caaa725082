/*
 * Runs the enemies' part of a frame. It walks the leading enemyCount slots in slot order and
 * passes each active, living enemy's index to the behaviour for its kind. Behaviours take the
 * index rather than the record, so each one works on its own slot of the shared table.
 */
#include "simulation/enemy_update.h"

#include "simulation/enemies.h"
#include "simulation/final_boss.h"
#include "simulation/ordinary_enemies.h"
#include "simulation/stage1_boss.h"
#include "simulation/stage2_boss.h"
#include "simulation/stage3_boss.h"
#include "simulation/walking_enemies.h"

void UpdateEnemies() {
  // Clamped so a count above the table cannot read past slot 99; a zero or negative count runs
  // nothing.
  const int count = enemyCount < kEnemySlots ? enemyCount : kEnemySlots;
  for (int i = 0; i < count; ++i) {
    const EnemyRecord& e = world::enemies[i];
    // The tests are exact: only active == 1 runs, and only dead == 1 skips. An enemy built dead
    // left of the heroine is never run here.
    if (e.active != 1 || e.dead == 1) continue;
    switch (static_cast<EnemyKind>(e.kind)) {
      case EnemyKind::Fuzzball: UpdateFuzzball(i); break;
      case EnemyKind::FlyingFairy: UpdateFlyingFairy(i); break;
      case EnemyKind::WalkingFairy: UpdateWalkingFairy(i); break;
      case EnemyKind::BigFairy: UpdateBigFairy(i); break;
      case EnemyKind::BucketEnemy: UpdateBucketEnemy(i); break;
      case EnemyKind::Flower: UpdateFlower(i); break;
      case EnemyKind::Windmill: UpdateWindmill(i); break;
      case EnemyKind::Fuzzball2: UpdateFuzzball2(i); break;
      case EnemyKind::Windmill2: UpdateWindmill2(i); break;
      case EnemyKind::DashingFairy: UpdateDashingFairy(i); break;
      case EnemyKind::Flower2: UpdateFlower2(i); break;
      case EnemyKind::BigFairy2: UpdateBigFairy2(i); break;
      case EnemyKind::Bird: UpdateBird(i); break;
      case EnemyKind::Star: UpdateStar(i); break;
      // The bosses' behaviours have files of their own.
      case EnemyKind::Hoarel: UpdateStage1Boss(i); break;
      case EnemyKind::Vesko: UpdateStage2Boss(i); break;
      case EnemyKind::Dralune: UpdateStage3Boss(i); break;
      case EnemyKind::Pyrrin: UpdateFinalBoss(i); break;
      // Each of the 18 kinds has a case above, so only NoEnemy or a value outside EnemyKind lands
      // here and does nothing.
      default: break;
    }
  }
}
