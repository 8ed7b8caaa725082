#include "simulation/stage2_boss.h"

#include <cmath>
#include <initializer_list>

#include "platform/random.h"
#include "simulation/boss_common.h"
#include "simulation/enemy_shots.h"
#include "simulation/object_probes.h"
#include "simulation/player.h"
#include "simulation/sound_events.h"
#include "simulation/stage_map.h"
#include "state/run_values.h"

namespace {

using S = Stage2BossState;

constexpr double kRoomMiddle = 160;
constexpr int kIdleFrames = 40;
constexpr int kSkyDropEnd = 200;
constexpr int kSkyWait = 60;
// The pellets' angles as the single-precision values the attacks were tuned with.
constexpr double kFanAngles[2] = {0.5235987901687622, 2.6179940700531006};
constexpr double kThreeWayAngles[3] = {0.7853981852531433, 1.5707963705062866, 2.356194496154785};
// Spike spacing modes: 1 spreads them wide, 0 close.
constexpr double kWideSpikes = 1.0;
constexpr double kNarrowSpikes = 0.0;

void Enter(EnemyRecord& boss, S state) {
  boss.state = static_cast<std::int32_t>(state);
  boss.stateTimer = 0;
}

void Choose(EnemyRecord& boss, S state, int pick) {
  Enter(boss, state);
  bossLastPick = pick;
}

// Four random attacks, then the sky rise, the beam hop and the dive or wall leap; from then on
// three random ones before the fixed part.
void Idle(EnemyRecord& boss) {
  CountBossIdle(boss);
  // The idle after the leap at her, and the first of a fight, is half as long.
  if (bossLastPick == 0 && boss.stateTimer == 20) boss.stateTimer = kIdleFrames;
  if (boss.stateTimer != kIdleFrames) return;
  boss.stateTimer = 0;
  if (bossSequenceCounter < 4) {
    const int r = RandomUpTo(2);
    if (r == 0) Choose(boss, S::Leap, 0);
    if (r == 1) Choose(boss, S::DiveLeap, 1);
    if (r == 2) Choose(boss, S::FanHop, 4);
    ++bossSequenceCounter;
  } else if (bossSequenceCounter == 4) {
    Choose(boss, S::SkyRise, 3);
    bossSequenceCounter = 5;
  } else if (bossSequenceCounter == 5) {
    Choose(boss, S::BeamHop, 2);
    bossSequenceCounter = 6;
  } else if (bossSequenceCounter == 6) {
    if (RandomUpTo(1) == 0)
      Choose(boss, S::DiveLeap, 1);
    else
      Choose(boss, S::WallLeap, 2);
    bossSequenceCounter = 1;
  }
}

void TakeOff(EnemyRecord& boss, double vy, double vx) {
  PlaySoundEffect(sound::kJump2);
  boss.vy = vy;
  boss.vx = vx;
}
double TowardHer(const EnemyRecord& boss, double speed) { return HeroineRightOfBoss(boss) ? speed : -speed; }
double TowardMiddle(const EnemyRecord& boss, double speed) { return EnemyCentreX(boss) < kRoomMiddle ? speed : -speed; }

void DelayedBeamAtCentre(const EnemyRecord& boss) {
  PlaySoundEffect(sound::kShot);
  ShotRecord* beam = FillBossShot(ShotKind::DelayedBeam, EnemyCentreX(boss), EnemyCentreY(boss), 15);
  if (!beam) return;
  beam->height = 15;
  beam->angle = 0;
}

void SpikesBothWays(const EnemyRecord& boss, double spacing) {
  for (ShotKind kind : {ShotKind::SpikeWaveLeft, ShotKind::SpikeWaveRight}) {
    // The height is the wave's own business from its first update.
    ShotRecord* spike = FillBossShot(kind, EnemyCentreX(boss), EnemyCentreY(boss), 9);
    if (spike) spike->angle = spacing;
  }
}

// A drop straight down, no sideways move: free, it falls faster; on the floor the crash.
void FallOnto(int index, EnemyRecord& boss, int endValue, double spikes) {
  if (ProbeFloorForObject(EnemyCentreX(boss), boss.y + boss.height, boss.vy) == 0) {
    boss.y += boss.vy;
    boss.vy += 0.4;
    return;
  }
  PlaySoundEffect(sound::kImpact);
  PlaySoundEffect(sound::kBlast);
  if (spikes >= 0) SpikesBothWays(boss, spikes);
  LandBoss(index, endValue);
}

void Leap(int index, EnemyRecord& boss) {
  if (boss.stateTimer == 0)
    TakeOff(boss, -8, (HeroineCentreX() - EnemyCentreX(boss)) / 40);
  else
    BossJumpStep(index, 0.4);
}

void Dive(int index, EnemyRecord& boss) {
  if (boss.stateTimer == 10)
    boss.vy = 8;
  else
    FallOnto(index, boss, kBossJumpEnd, kWideSpikes);
}

void BeamHop(int index, EnemyRecord& boss) {
  const int t = boss.stateTimer;
  if (t == 0) {
    TakeOff(boss, -9, TowardMiddle(boss, 6));
  } else if (t == 28 || t == 40 || t == 53) {
    DelayedBeamAtCentre(boss);
  } else if (t >= 20) {
    BossJumpStep(index, 0.4);
  }
}

// The sideways part probes along the top row, so the leap stops flat against a wall in the air.
void WallLeap(int index, EnemyRecord& boss) {
  if (boss.stateTimer == 0) {
    TakeOff(boss, -8, TowardHer(boss, 8));
    return;
  }
  auto hitWall = [&](double x) {
    boss.x = x;
    boss.vx = 0;
    PlaySoundEffect(sound::kLand);
    boss.vy = 0;
    boss.stateTimer = kBossJumpEnd;
  };
  if (boss.vx <= 0) {
    if (ProbeWallForObject(boss.x, boss.y, boss.vx) != 0)
      hitWall(0);
    else
      boss.x += boss.vx;
  } else {
    if (ProbeWallForObject(boss.x + boss.width, boss.y, boss.vx) != 0)
      hitWall(mapColumns * 16 - boss.width);
    else
      boss.x += boss.vx;
  }
  BossJumpFall(index, 0.35);
}

void RecoveryHop(int index, EnemyRecord& boss) {
  const int t = boss.stateTimer;
  if (t == 5) TakeOff(boss, -4, TowardMiddle(boss, 6));
  if (t > 5) BossJumpStep(index, 0.25);
  if (bossRushMode == 1 && (boss.stateTimer == 20 || boss.stateTimer == 30 || boss.stateTimer == 40))
    DelayedBeamAtCentre(boss);
}

void FanHop(int index, EnemyRecord& boss) {
  if (boss.stateTimer == 0)
    TakeOff(boss, -9, TowardHer(boss, 4));
  else if (boss.stateTimer >= 20)
    BossJumpStep(index, 0.4);
}

void FanShot(int index, EnemyRecord& boss) {
  const int t = boss.stateTimer;
  if (t == 6) {
    PlaySoundEffect(sound::kImpact);
    for (double a : kFanAngles) {
      ShotRecord* pellet = FillBossShot(ShotKind::BouncingPellet, EnemyCentreX(boss) - 3, EnemyCentreY(boss) - 3, 6);
      if (!pellet) continue;
      pellet->height = 6;
      pellet->angle = a;
      pellet->vx = 4 * std::cos(a);
      pellet->vy = 4 * std::sin(a);
    }
  } else if (t >= 7) {
    BossJumpStep(index, 0.4);
  }
}

void SecondLeap(int index, EnemyRecord& boss) {
  if (boss.stateTimer == 0)
    TakeOff(boss, -9, TowardHer(boss, 6));
  else
    BossJumpStep(index, 0.4);
}

void ThreeWayShot(int index, EnemyRecord& boss) {
  const int t = boss.stateTimer;
  if (t == 6) {
    PlaySoundEffect(sound::kImpact);
    for (double a : kThreeWayAngles)
      SpawnEnemyShot(ShotKind::AngledPellet, 1, EnemyCentreX(boss), EnemyCentreY(boss), a);
  } else if (t >= 7) {
    BossJumpStep(index, 0.4);
  }
}

// Straight up, no gravity, until one more step would lift the feet to the room's top or above.
void SkyRise(EnemyRecord& boss) {
  if (boss.stateTimer == 0) {
    PlaySoundEffect(sound::kJump2);
    PlaySoundEffect(sound::kOmen);
    boss.vy = -12;
    return;
  }
  if (boss.y + boss.vy > -boss.height) {
    boss.y += boss.vy;
  } else {
    boss.stateTimer = kBossJumpEnd;
    boss.vy = 0;
  }
}

// Unseen for a second where the rise stopped, then straight down from the top above her.
void SkyDrop(int index, EnemyRecord& boss) {
  const int t = boss.stateTimer;
  if (t == 0) boss.vx = kSkyWait;  // the wait's length, kept in vx until a later state sets it
  if (t < boss.vx) return;
  if (t == kSkyWait) {
    boss.x = HeroineCentreX() - boss.width / 2;
    boss.y = 0;
    boss.vy = 10;
    return;
  }
  FallOnto(index, boss, kSkyDropEnd, bossRushMode == 1 ? kNarrowSpikes : -1);
}

// The state's rules, then the count; true when the state has ended.
bool Run(int index, EnemyRecord& boss) {
  switch (static_cast<S>(boss.state)) {
    case S::Leap: Leap(index, boss); break;
    case S::DiveLeap: Leap(index, boss); break;
    case S::BeamHop: BeamHop(index, boss); break;
    case S::WallLeap: WallLeap(index, boss); break;
    case S::FanHop: FanHop(index, boss); break;
    case S::SkyRise: SkyRise(boss); break;
    case S::Dive: Dive(index, boss); break;
    case S::FanShot: FanShot(index, boss); break;
    case S::SkyDrop: SkyDrop(index, boss); break;
    case S::RecoveryHop: RecoveryHop(index, boss); break;
    case S::SecondLeap: SecondLeap(index, boss); break;
    case S::ThreeWayShot: ThreeWayShot(index, boss); break;
    default: return false;
  }
  ++boss.stateTimer;
  return true;
}

// Where each attack goes on to; a landing sets the timer to the end, so the end is "reached".
void EndIfDone(EnemyRecord& boss) {
  const bool top = boss.vy >= 0;
  const bool landed = boss.stateTimer >= kBossJumpEnd;
  switch (static_cast<S>(boss.state)) {
    case S::Leap:
    case S::BeamHop:
    case S::RecoveryHop:
    case S::Dive:
    case S::ThreeWayShot:
      if (landed) Enter(boss, S::Idle);
      break;
    case S::DiveLeap:
      if (top) {
        boss.vy = 0;
        Enter(boss, S::Dive);
      }
      break;
    case S::WallLeap:
      if (landed) Enter(boss, S::RecoveryHop);
      break;
    case S::FanHop:
      if (top) Enter(boss, S::FanShot);
      break;
    case S::SecondLeap:
      if (top) Enter(boss, S::ThreeWayShot);
      break;
    case S::FanShot:
      if (landed) Enter(boss, bossRushMode == 1 ? S::SecondLeap : S::Idle);
      break;
    case S::SkyRise:
      if (landed) Enter(boss, S::SkyDrop);
      break;
    case S::SkyDrop:
      if (boss.stateTimer >= kSkyDropEnd) Enter(boss, S::Idle);
      break;
    default: break;
  }
}

}  // namespace

void UpdateStage2Boss(int index) {
  EnemyRecord* slot = EnemySlot(index);
  if (!slot) return;
  EnemyRecord& boss = *slot;
  if (boss.state == static_cast<std::int32_t>(S::Idle))
    Idle(boss);
  else if (Run(index, boss))
    EndIfDone(boss);
  AdvanceBossAnimTimer(boss);
}
