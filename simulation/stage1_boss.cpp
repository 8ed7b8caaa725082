#include "simulation/stage1_boss.h"

#include <cmath>

#include "platform/random.h"
#include "simulation/boss_common.h"
#include "simulation/effects.h"
#include "simulation/enemy_shots.h"
#include "simulation/object_probes.h"
#include "simulation/player.h"
#include "simulation/sound_events.h"
#include "simulation/stage_map.h"
#include "state/run_values.h"

namespace {

using world::player;
using S = Stage1BossState;

constexpr double kRoomMiddle = 160;
constexpr int kIdleFrames = 40;
// Closer than this at a pick, a boss-rush fight escapes to the far side instead of attacking.
constexpr double kEscapeDistance = 100;

void Enter(EnemyRecord& boss, S state) {
  boss.state = static_cast<std::int32_t>(state);
  boss.stateTimer = 0;
}

void Remember(int pick) {
  bossPreviousPick = bossLastPick;
  bossLastPick = pick;
}

// Flakes start above the room and drift away from the boss's side. Never-ending: they fall on
// until the next stage set-up frees them.
void Snowfall(const EnemyRecord& boss, int count) {
  PlaySoundEffect(sound::kOmen);
  SpawnEffect(static_cast<int>(EffectKind::ShortFlash), 0, 0, 0);
  const bool bossLeft = boss.x < kRoomMiddle;
  for (int n = 0; n < count; ++n) {
    const int fx = bossLeft ? RandomUpTo(300) - 60 : RandomUpTo(300) + 80;
    const int fy = -10 - RandomUpTo(180);
    ShotRecord* flake = FillBossShot(ShotKind::Snowflake, fx - 3, fy - 3, 6);
    if (!flake) continue;
    flake->height = 6;
    flake->vx = bossLeft ? 0.15 : -0.15;
    flake->vy = 1.0;
  }
}

// Never the same pick three times running; 0 and 4 both mean the ice wave but count apart.
int DrawPick() {
  int r = RandomUpTo(4);
  if (bossLastPick == bossPreviousPick)
    while (r == bossLastPick) r = RandomUpTo(4);
  return r;
}

void Idle(EnemyRecord& boss) {
  CountBossIdle(boss);
  if (boss.stateTimer != kIdleFrames) return;
  const int r = DrawPick();
  boss.stateTimer = 0;
  if (bossRushMode == 1 && std::fabs(HeroineCentreX() - EnemyCentreX(boss)) < kEscapeDistance) {
    boss.state = static_cast<std::int32_t>(S::FadeOut);
    return;
  }
  const S next[] = {S::IceWave, S::SnowJump, S::OrbVolley, S::Rush, S::IceWave};
  boss.state = static_cast<std::int32_t>(next[r]);
  Remember(r);
}

void IceWave(EnemyRecord& boss) {
  ++boss.stateTimer;
  if (boss.stateTimer == 20) {
    PlaySoundEffect(sound::kIce);
    // The height is the wave's own business from its first update.
    FillBossShot(boss.x > kRoomMiddle ? ShotKind::IceWaveLeft : ShotKind::IceWaveRight, EnemyCentreX(boss),
                 EnemyCentreY(boss), 20);
  }
  if (boss.stateTimer == 80) {
    // Chains into one of the other three as if the idle had picked it.
    const int r = RandomUpTo(2);
    Enter(boss, static_cast<S>(r + 2));
    Remember(r + 1);
  }
}

// vy is an upward speed here: the boss rises ever slower, hangs, then sinks ever faster.
void SnowJump(EnemyRecord& boss, double angleToHeroine) {
  const int t = boss.stateTimer;
  if (t == 0) {
    boss.y -= 1;
    boss.vy = 2.5;
  }
  if ((t >= 1 && t <= 49) || (t >= 61 && t <= 150)) {
    if (ProbeFloorForObject(EnemyCentreX(boss), boss.y + boss.height - boss.vy, boss.vy) == 0) {
      boss.y -= boss.vy;
      boss.vy -= 0.05;
    } else if (boss.vy != 0) {
      PlaySoundEffect(sound::kLand);
      boss.y = std::trunc(boss.y);
      boss.stateTimer = 150;
      boss.vy = 0;
    }
  }
  if (bossRushMode != 1) {
    if (boss.stateTimer == 50) Snowfall(boss, 5);
  } else if (boss.stateTimer == 50 || boss.stateTimer == 60 || boss.stateTimer == 70 || boss.stateTimer == 80) {
    PlaySoundEffect(sound::kBeam);
    ShotRecord* beam = FillBossShot(ShotKind::TrailBeam, EnemyCentreX(boss), EnemyCentreY(boss), 3);
    if (beam) {
      beam->height = 3;
      beam->angle = angleToHeroine;
    }
  }
  if (BossFightInPlay() && boss.stateTimer == 150) Enter(boss, S::Idle);
  ++boss.stateTimer;
}

void OrbVolley(EnemyRecord& boss) {
  const int t = ++boss.stateTimer;
  if (t == 10 || t == 50 || t == 90 || t == 130) {
    const int r = RandomUpTo(2);
    PlaySoundEffect(sound::kShot2);
    SpawnEnemyShot(ShotKind::HorizontalOrb, 1, EnemyCentreX(boss), boss.y + (2 * r * boss.height) / 4 - 15, 2.0);
  }
  if (BossFightInPlay() && boss.stateTimer == 150) Enter(boss, S::Idle);
}

bool RushRunning(const EnemyRecord& boss) { return boss.stateTimer >= 31 && boss.stateTimer <= 99; }
bool RushSettling(const EnemyRecord& boss) { return boss.stateTimer >= 101 && boss.stateTimer <= 106; }

// A flat 60x20 box about the same centre shoots toward the far half and brakes; a wall ends it.
void Rush(EnemyRecord& boss) {
  if (boss.stateTimer == 0) {
    boss.x -= 10;
    boss.width = 60;
    boss.height = 20;
    boss.y += 20;
    PlaySoundEffect(sound::kJump2);
    boss.vx = boss.x <= kRoomMiddle ? 15 : -15;
  }
  if (boss.stateTimer == 30) PlaySoundEffect(sound::kJet);
  if (boss.vx < 0) {
    if (RushRunning(boss)) {
      if (ProbeWallForObject(boss.x, boss.y, boss.vx) == 0) {
        boss.x += boss.vx;
        boss.vx += 0.3;
      } else {
        boss.stateTimer = 100;
        boss.x = 0;
      }
    }
    if (RushSettling(boss)) boss.x += 0.5;
  }
  // Braking can turn vx positive above: then this half runs in the same frame.
  if (boss.vx > 0) {
    if (RushRunning(boss)) {
      if (ProbeWallForObject(boss.x + boss.width, boss.y, boss.vx) == 0) {
        boss.x += boss.vx;
        boss.vx -= 0.3;
      } else {
        boss.stateTimer = 100;
        boss.x = mapColumns * 16 - boss.width;
      }
    }
    if (RushSettling(boss)) boss.x -= 0.5;
  }
  if (boss.stateTimer == 100) {
    boss.width = 40;
    boss.height = 60;
    boss.x += 10;
    boss.y -= 20;
  }
  if (BossFightInPlay() && boss.stateTimer == 130) {
    boss.vx = 0;
    Enter(boss, S::Idle);
  }
  ++boss.stateTimer;
}

void FadeOut(EnemyRecord& boss) {
  if (++boss.stateTimer != 30) return;
  boss.x = boss.x < kRoomMiddle ? 310 - boss.width : 10;
  Enter(boss, S::FadeIn);
}

void FadeIn(EnemyRecord& boss) {
  if (++boss.stateTimer == 30) Enter(boss, S::SnowBurst);
}

void SnowBurst(EnemyRecord& boss) {
  if (boss.stateTimer == 10) Snowfall(boss, 7);
  ++boss.stateTimer;
  if (BossFightInPlay() && boss.stateTimer == 40) Enter(boss, S::Idle);
}

}  // namespace

void UpdateStage1Boss(int index) {
  EnemyRecord* slot = EnemySlot(index);
  if (!slot) return;
  EnemyRecord& boss = *slot;
  // Taken before this frame's move; only the snow jump's beams use it.
  const double angle = std::atan2(HeroineCentreY() - EnemyCentreY(boss), HeroineCentreX() - EnemyCentreX(boss));
  switch (static_cast<S>(boss.state)) {
    case S::Idle: Idle(boss); break;
    case S::IceWave: IceWave(boss); break;
    case S::SnowJump: SnowJump(boss, angle); break;
    case S::OrbVolley: OrbVolley(boss); break;
    case S::Rush: Rush(boss); break;
    case S::FadeOut: FadeOut(boss); break;
    case S::FadeIn: FadeIn(boss); break;
    case S::SnowBurst: SnowBurst(boss); break;
    default: break;
  }
  AdvanceBossAnimTimer(boss);
}
