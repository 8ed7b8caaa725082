// What every boss shares: the slot it lives in, the attack-pick memory, the idle that counts only
// in play, the heroine's side, the animation cycle of the first two bosses, and the jump step.
#pragma once
#include <cstdint>

#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"

// Set to 0 at every scene entry; each boss gives them its own meaning.
extern std::int32_t bossLastPick;
extern std::int32_t bossPreviousPick;
extern std::int32_t bossSequenceCounter;

// The state a boss's jump ends in when a state names no other.
inline constexpr int kBossJumpEnd = 150;

// The fight is in play (phase 1): the idle counts and several attacks may end.
bool BossFightInPlay();
// The idle's count: one more frame, only while the fight is in play. Entrance, death fade and
// the time after a defeat leave the boss idle and starting nothing.
void CountBossIdle(EnemyRecord& boss);

// Her centre lies strictly right of the boss's; level counts as left.
bool HeroineRightOfBoss(const EnemyRecord& boss);

// The first two bosses' animation counter, at the end of every update: 0, 1, ..., 24, 0.
void AdvanceBossAnimTimer(EnemyRecord& boss);

// A landing: the thud, y truncated, lowered onto the floor when still moving, vy 0, and the
// state's timer set to endValue so the state ends.
void LandBoss(int index, int endValue = kBossJumpEnd);
// The vertical half of a jump frame: the floor probe under the centre; free, it moves by vy and
// gains gravity; on floor it lands. True in the frame of a landing.
bool BossJumpFall(int index, double gravity, int endValue = kBossJumpEnd);
// One frame of a jump: the wall probe along the row under the feet (x moves only while clear),
// then BossJumpFall. True in the frame of a landing.
bool BossJumpStep(int index, double gravity, int endValue = kBossJumpEnd);

// A shot a boss fills in by hand: the first free entry of the pool (nullptr when all are taken),
// given kind, top-left corner, width, velocity 0, damage 1, age 0 and active; the caller sets
// what else its attack lists, and every other field keeps what the entry held.
ShotRecord* FillBossShot(ShotKind kind, double x, double y, int width);

// The three attack-pick globals back to 0, as every scene entry has them (tests).
void ResetBossPicks();
