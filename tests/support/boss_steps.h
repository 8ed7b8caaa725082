// Driving one boss's update on slot 0 of the boss arena, and reading what it fired.
#pragma once
#include <vector>

#include "simulation/shot_record.h"

struct EnemyRecord;

namespace testing_support {

using BossUpdate = void (*)(int index);

// frames calls of update on slot 0.
void StepBoss(BossUpdate update, int frames = 1);
// Calls update on slot 0 until the boss's state changes; the calls it took, or -1 after limit.
int StepBossUntilStateChanges(BossUpdate update, int limit = 400);
// Puts the boss in slot 0 into state at stateTimer.
void EnterBossState(int state, int stateTimer = 0);
// The active entries of the enemy shot pool, in pool order.
std::vector<ShotRecord> ActiveEnemyShots();

}  // namespace testing_support
