/*
 * Steps the boss in slot 0 through its update, sets its state and collects the enemy shots that
 * are active.
 */
#include "tests/support/boss_steps.h"

#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"

namespace testing_support {

void StepBoss(BossUpdate update, int frames) {
  for (int i = 0; i < frames; ++i) update(0);
}

int StepBossUntilStateChanges(BossUpdate update, int limit) {
  const int state = world::enemies[0].state;
  for (int n = 1; n <= limit; ++n) {
    update(0);
    // Compared with the state before the first call, so a change on the first call returns 1.
    if (world::enemies[0].state != state) return n;
  }
  return -1;
}

void EnterBossState(int state, int stateTimer) {
  world::enemies[0].state = state;
  world::enemies[0].stateTimer = stateTimer;
}

std::vector<ShotRecord> ActiveEnemyShots() {
  std::vector<ShotRecord> v;
  // Keeps pool order, and copies each shot, so the list does not change as the pool does.
  for (const ShotRecord& s : enemyShots)
    if (s.active) v.push_back(s);
  return v;
}

}  // namespace testing_support
