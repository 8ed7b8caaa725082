/*
 * Gives every boss the same building blocks: an idle count that advances only while the phase is
 * Playing, a test of the heroine's side, and the 0-to-24 animation cycle. It also has a jump step
 * that probes the wall and then the floor, and a search of the enemy-shot pool. The three pick
 * globals hold each boss's attack memory between frames; ResetBossPicks zeroes them.
 */
#include "simulation/boss_common.h"

#include <cmath>

#include "simulation/object_probes.h"
#include "simulation/player.h"
#include "simulation/sound_events.h"
#include "state/run_values.h"

std::int32_t bossLastPick;
std::int32_t bossPreviousPick;
std::int32_t bossSequenceCounter;

bool BossFightInPlay() { return PhaseIs(StagePhase::Playing); }

void CountBossIdle(EnemyRecord& boss) {
  if (BossFightInPlay()) ++boss.stateTimer;
}

bool HeroineRightOfBoss(const EnemyRecord& boss) { return HeroineCentreX() > EnemyCentreX(boss); }

void AdvanceBossAnimTimer(EnemyRecord& boss) {
  if (boss.animTimer >= 24)
    boss.animTimer = 0;
  else
    ++boss.animTimer;
}

void LandBoss(int index, int endValue) {
  EnemyRecord* boss = EnemySlot(index);
  if (!boss) return;
  PlaySoundEffect(sound::kLand);
  // Truncating first makes DropEnemyToFloor start from a whole pixel; a boss already at vy 0 is
  // not moved.
  boss->y = std::trunc(boss->y);
  if (boss->vy != 0) DropEnemyToFloor(index);
  boss->vy = 0;
  boss->stateTimer = endValue;
}

bool BossJumpFall(int index, double gravity, int endValue) {
  EnemyRecord* boss = EnemySlot(index);
  if (!boss) return false;
  // For example, with no floor found, vy -6 and gravity 0.5 move the boss 6 up and leave vy at
  // -5.5.
  if (ProbeFloorForObject(EnemyCentreX(*boss), boss->y + boss->height, boss->vy) == 0) {
    boss->y += boss->vy;
    boss->vy += gravity;
    return false;
  }
  LandBoss(index, endValue);
  return true;
}

bool BossJumpStep(int index, double gravity, int endValue) {
  EnemyRecord* boss = EnemySlot(index);
  if (!boss) return false;
  // The wall is probed at the leading edge: the right edge when moving right, the left edge
  // otherwise, including at vx 0.
  const double probeX = boss->vx > 0 ? boss->x + boss->width : boss->x;
  if (ProbeWallForObject(probeX, boss->y + boss->height, boss->vx) == 0) boss->x += boss->vx;
  return BossJumpFall(index, gravity, endValue);
}

ShotRecord* FillBossShot(ShotKind kind, double x, double y, int width) {
  for (ShotRecord& shot : enemyShots) {
    if (shot.active != 0) continue;
    shot.kind = static_cast<std::int32_t>(kind);
    shot.x = x;
    shot.y = y;
    shot.width = width;
    shot.vx = 0;
    shot.vy = 0;
    shot.damage = 1;
    shot.age = 0;
    shot.active = 1;
    return &shot;
  }
  return nullptr;
}

void ResetBossPicks() {
  bossLastPick = 0;
  bossPreviousPick = 0;
  bossSequenceCounter = 0;
}
