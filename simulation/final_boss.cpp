#include "simulation/final_boss.h"

#include <cmath>

#include "platform/random.h"
#include "simulation/boss_common.h"
#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"
#include "simulation/object_probes.h"
#include "simulation/player_actions.h"
#include "simulation/sound_events.h"
#include "simulation/stage3_boss.h"
#include "state/run_values.h"

namespace {

enum State : int {
  kIdle = 0,
  kWave = 1,
  kFloorBeam = 2,
  kHop = 3,
  kDive = 4,
  kSkid = 5,
  kDash = 6,
  kJumpBack = 7,
  kAirDash = 8,
  kVolley = 9,
};

// bossSequenceCounter holds the phase.
constexpr int kGround = 0;
constexpr int kAir = 1;
// Air picks are stored as their roll plus this, so they never clash with a ground roll.
constexpr int kAirPickBase = 3;
// More rolls than this since the last forced pick force the next one.
constexpr int kRollsBeforeForcing = 4;
// The volley's directions, as single-precision constants hold them.
constexpr double kQuarterPi = 0.7853981852531433;
constexpr double kThreeQuarterPi = 2.356194496154785;
constexpr double kEighthPi = 0.39269909262657166;
constexpr double kSevenEighthsPi = 2.7488937377929688;
constexpr double kPi = 3.1415927410125732;

// States 1 to 9 count last: they act on the count they found, add a frame, then test their end.
bool CountedTo(EnemyRecord& e, int length) {
  e.stateTimer += 1;
  return e.stateTimer >= length;
}
void EndState(EnemyRecord& e, int next) {
  e.state = next;
  e.stateTimer = 0;
}

double Sided(const EnemyRecord& e, double speed) { return HeroineRightByEdge(e) ? speed : -speed; }

double MidBody(const EnemyRecord& e) { return e.y + e.height / 2; }

// The skid, the air dash and the volley ease off to a crawl of 1 and stay there; the frame that
// eases past 1 has already moved by the lowered speed.
void KeepCrawling(EnemyRecord& e, bool wasPositive) {
  if (wasPositive && e.vx <= 1) e.vx = 1;
  if (!wasPositive && e.vx >= -1) e.vx = -1;
}

// Draws a roll of 0..max, counting it, again while it repeats the stored pick.
int Roll(int max) {
  int r;
  do {
    r = RandomUpTo(max);
    bossPreviousPick += 1;
  } while (r == bossLastPick);
  return r;
}

int PickOnGround() {
  if (bossPreviousPick > kRollsBeforeForcing) {
    bossPreviousPick = 0;
    return kDash;
  }
  const int r = Roll(3);
  if (r == 3) return kDash;  // the dash leaves the stored pick alone
  bossLastPick = r;
  return r == 0 ? kWave : r == 1 ? kFloorBeam : kHop;
}

int PickInAir() {
  int r = 0;
  if (bossPreviousPick > kRollsBeforeForcing)
    bossPreviousPick = 0;
  else
    r = Roll(2);
  bossLastPick = r + kAirPickBase;
  return r == 0 ? kDive : r == 1 ? kAirDash : kVolley;
}

// True when the idle ends with a pick.
bool Idle(EnemyRecord& e) {
  if (e.stateTimer == 0) e.vx = Sided(e, 1);
  CountBossIdle(e);
  if (!(e.stateTimer == 30 || (e.stateTimer == 10 && bossSequenceCounter == kAir))) return false;
  e.stateTimer = 0;
  e.state = bossSequenceCounter == kGround ? PickOnGround() : PickInAir();
  return true;
}

void Wave(EnemyRecord& e) {
  const int t = e.stateTimer;
  if (t == 0) e.vx = Sided(e, 1);
  if (t == 30) {
    PlaySoundEffect(sound::kWave);
    SpawnEnemyShot(ShotKind::FullWidthWave, 1, e.vx < 0 ? e.x - 372 : e.x + e.width + 12, e.y - 10, 0);
  }
  if (CountedTo(e, 50)) EndState(e, kIdle);
}

void FloorBeam(EnemyRecord& e) {
  const int t = e.stateTimer;
  if (t == 0) e.vx = Sided(e, 1);
  if (t == 30) {
    PlaySoundEffect(sound::kImpact);
    PlaySoundEffect(sound::kBlast);
    SpawnEnemyShot(ShotKind::FullWidthBeam, bossRushMode == 1 ? 2 : 1, 0, e.y + e.height - 5, 0);
  }
  if (CountedTo(e, 40)) EndState(e, kIdle);
}

void Hop(int index, EnemyRecord& e) {
  if (e.stateTimer == 0) {
    PlaySoundEffect(sound::kJump2);
    e.vy = -6;
    e.vx = Sided(e, 1);
  } else {
    BossJumpStep(index, 0.2);
  }
  e.stateTimer += 1;
  // Past the top of the hop it turns into a dive.
  if (e.vy > 0) EndState(e, kDive);
}

void Dive(int index, EnemyRecord& e) {
  if (e.stateTimer == 0) {
    e.vy = 8;
    e.vx = Sided(e, 10);
  } else {
    if (ProbeWallForObject(e.vx > 0 ? e.x + e.width : e.x, e.y + e.height, e.vx) != 0)
      e.vx = -e.vx;  // it bounces off and falls on
    else
      e.x += e.vx;
    if (ProbeFloorForObject(e.x + e.width / 2, e.y + e.height, e.vy) == 0)
      e.y += e.vy;
    else
      LandBoss(index);
  }
  if (CountedTo(e, 150)) {
    bossSequenceCounter = kGround;
    EndState(e, kSkid);
  }
}

void Skid(EnemyRecord& e) {
  const int t = e.stateTimer;
  if (t == 0) {
    PlaySoundEffect(sound::kImpact);
    PlaySoundEffect(sound::kBlast);
    PlaySoundEffect(sound::kSlide);
    e.vx = e.vx >= 0 ? 5 : -5;  // on in the dive's direction
  } else if (t <= 39) {
    const bool wasPositive = e.vx > 0;
    SlideUnlessWall(e, 0.2);
    KeepCrawling(e, wasPositive);
  }
  if (CountedTo(e, 40)) EndState(e, kIdle);
}

void Dash(EnemyRecord& e) {
  const int t = e.stateTimer;
  if (t == 0) {
    e.vx = Sided(e, 6);
  } else if (t == 20) {
    PlaySoundEffect(sound::kJump2);
    e.vx = Sided(e, 6);
  } else if (t >= 21 && t <= 39) {
    SlideUnlessWall(e, 0.2);
  }
  if (CountedTo(e, 40)) EndState(e, kJumpBack);
}

// Up and back against the dash, dropping a fire ball on the way; it hangs where the rise ends.
void JumpBack(EnemyRecord& e, int index) {
  const int t = e.stateTimer;
  if (t == 0) {
    PlaySoundEffect(sound::kJump2);
    e.vy = -7;
    e.vx = e.vx >= 0 ? -5 : 5;
  }
  if (t == 10) {
    const bool right = e.vx < 0;  // away from the way it drifts
    SpawnEnemyShot(right ? ShotKind::FireBallRight : ShotKind::FireBallLeft, 1, EnemyCentreX(e), EnemyCentreY(e), 0);
  } else {
    const double before = e.vx;
    e.vx = EaseTowardZero(e.vx, 0.1);
    const bool keptSign = (before > 0 && e.vx > 0) || (before < 0 && e.vx < 0);
    if (ProbeWallForObject(before > 0 ? e.x + e.width : e.x, MidBody(e), e.vx) == 0 && keptSign) e.x += e.vx;
    if (ProbeFloorForObject(e.x + e.width / 2, e.y + e.height, e.vy) == 0 && e.vy < 0) {
      e.y += e.vy;
      e.vy += 0.25;
    } else {
      e.y = std::trunc(e.y);
      if (e.vy != 0) DropEnemyToFloor(index);
      e.vy = 0;
      e.stateTimer = 150;
    }
  }
  e.stateTimer += 1;
  if (-0.2 < e.vx && e.vx < 0.2) {
    bossSequenceCounter = kAir;
    e.vx = Sided(e, 1);
    EndState(e, kIdle);
  }
}

void AirDash(EnemyRecord& e) {
  const int t = e.stateTimer;
  if (t == 0) {
    PlaySoundEffect(sound::kSlide);
    e.vx = Sided(e, 7);
  } else if (t <= 39) {
    const bool wasPositive = e.vx > 0;
    SlideUnlessWall(e, 0.2);
    KeepCrawling(e, wasPositive);
  }
  if (CountedTo(e, 40)) {
    e.vx = Sided(e, 1);
    EndState(e, kIdle);
  }
}

void Volley(EnemyRecord& e) {
  const int t = e.stateTimer;
  if (t == 0) {
    PlaySoundEffect(sound::kJump2);
    e.vx = Sided(e, -3);  // away from her
  } else if (t <= 59) {
    const bool wasPositive = e.vx > 0;
    if (SlideUnlessWall(e, 0.05)) KeepCrawling(e, wasPositive);
  }
  // Back toward the side it glides away from: down at 45 degrees, (boss rush) 22.5, then level.
  const bool left = e.vx < 0;
  double angle = -1;
  if (t == 10) angle = left ? kQuarterPi : kThreeQuarterPi;
  if (t == 20 && bossRushMode == 1) angle = left ? kEighthPi : kSevenEighthsPi;
  if (t == 30) angle = left ? 0 : kPi;
  if (angle >= 0) SpawnEnemyShot(ShotKind::ScatterShot, 1, EnemyCentreX(e), EnemyCentreY(e), angle);
  if (CountedTo(e, 60)) {
    e.vx = Sided(e, 1);
    EndState(e, kIdle);
  }
}

void RunState(int index, EnemyRecord& e) {
  switch (e.state) {
    case kIdle:
      // A pick starts the chosen attack in the same frame.
      if (Idle(e)) RunState(index, e);
      break;
    case kWave: Wave(e); break;
    case kFloorBeam: FloorBeam(e); break;
    case kHop: Hop(index, e); break;
    case kDive: Dive(index, e); break;
    case kSkid: Skid(e); break;
    case kDash: Dash(e); break;
    case kJumpBack: JumpBack(e, index); break;
    case kAirDash: AirDash(e); break;
    case kVolley: Volley(e); break;
    default: break;
  }
}

}  // namespace

bool FinalBossInAir() { return bossSequenceCounter != kGround; }

void UpdateFinalBoss(int index) {
  if (EnemyRecord* boss = EnemySlot(index)) RunState(index, *boss);
}
