/*
 * The stage-3 boss, run one frame at a time. UpdateStage3Boss sends the slot's state to one
 * handler. Each handler acts at set values of stateTimer, and most end through CountLast, which
 * resets the timer as it sets the next state. Idle picks each attack using the shared bossLastPick
 * and bossSequenceCounter. Once the counter reaches 4, Idle starts the chain ComboDash, ComboJump,
 * ComboSlash, Idle, and a back-step runs BackStep, Teleport, Glide, Idle.
 */
#include "simulation/stage3_boss.h"

#include <cmath>
#include <initializer_list>

#include "platform/random.h"
#include "simulation/boss_common.h"
#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"
#include "simulation/object_probes.h"
#include "simulation/player.h"
#include "simulation/sound_events.h"
#include "simulation/stage_map.h"
#include "state/run_values.h"

using world::player;

namespace {

// There is no state 4; a state outside these values does nothing but advance the animation timer.
enum State : int {
  kIdle = 0,
  kDash = 1,
  kSlash = 2,
  kCoins = 3,
  kComboDash = 5,
  kComboJump = 6,
  kComboSlash = 7,
  kBackStep = 8,
  kGlide = 9,
  kTeleport = 10,
};

// A back-step pick makes the idle before the next attack a long one.
constexpr int kBackStepRoll = 3;

void EndState(EnemyRecord& e, int next) {
  e.state = next;
  e.stateTimer = 0;
}

// The states that count last add their frame and end once the count reaches their length.
void CountLast(EnemyRecord& e, int length, int next) {
  // The count rises after the frame's action, so a state of length 20 sees timer values 0 to 19
  // once each before it ends.
  e.stateTimer += 1;
  if (e.stateTimer >= length) EndState(e, next);
}

void FaceHeroineByEdge(EnemyRecord& e) { e.vx = HeroineRightByEdge(e) ? 1 : -1; }

void SlashBeside(const EnemyRecord& e) {
  PlaySoundEffect(sound::kImpact);
  PlaySoundEffect(sound::kBlast);
  SpawnEnemyShot(ShotKind::SlashWave, 2, e.vx < 0 ? e.x - 80 : e.x + e.width, e.y - 20, 1.0);
}

void Idle(EnemyRecord& e) {
  if (e.stateTimer == 0) FaceHeroineByEdge(e);
  CountBossIdle(e);
  const int length = bossLastPick == kBackStepRoll ? 30 : 10;
  if (e.stateTimer != length) return;

  bossSequenceCounter += 1;
  e.stateTimer = 0;
  int r;
  // The reroll keeps the same attack from coming twice in a row; the combo path leaves
  // bossLastPick unchanged, so the pick before the combo still counts.
  do r = RandomUpTo(3);
  while (r == bossLastPick);
  if (bossSequenceCounter >= 4) {
    // Every fourth attack is the combo; the roll is dropped.
    e.state = kComboDash;
    bossSequenceCounter = 0;
    return;
  }
  bossLastPick = r;
  switch (r) {
    case 0:
    // Both cases dash when the left edges are more than 100 px apart and slash when nearer.
    case 1: e.state = std::fabs(player.x - e.x) > 100 ? kDash : kSlash; break;
    case 2: e.state = kCoins; break;
    default: e.state = kBackStep; break;
  }
}

// The dash and the combo dash differ only in how they choose their side.
void Dash(EnemyRecord& e, bool toRight, int next) {
  const int t = e.stateTimer;
  if (t == 0) {
    PlaySoundEffect(sound::kJump2);
    // The 19 slides ease the speed by 0.3 each: 7 - 19 × 0.3 leaves 1.3 at the end. A wall ahead
    // stops a frame's move but not the count.
    e.vx = toRight ? 7 : -7;
  } else if (t <= 19) {
    SlideUnlessWall(e, 0.3);
  }
  CountLast(e, 20, next);
}

void Slash(EnemyRecord& e) {
  const int t = e.stateTimer;
  if (t == 0) FaceHeroineByEdge(e);
  if (t == 25) SlashBeside(e);
  CountLast(e, 90, kIdle);
}

void Coins(EnemyRecord& e) {
  const int t = e.stateTimer;
  if (t == 0) FaceHeroineByEdge(e);
  if (t == 30) {
    PlaySoundEffect(sound::kOmen);
    const ShotKind kind = RandomUpTo(1) == 0 ? ShotKind::SpiralCoinCcw : ShotKind::SpiralCoinCw;
    const double cx = EnemyCentreX(e), cy = EnemyCentreY(e);
    if (bossRushMode == 1) {
      for (double degrees : {0.0, 120.0, 240.0}) SpawnEnemyShot(kind, 1, cx, cy, degrees);
    } else {
      for (double degrees : {0.0, 90.0, 180.0, 270.0}) SpawnEnemyShot(kind, 1, cx, cy, degrees);
    }
  }
  CountLast(e, 90, kIdle);
}

void ComboJump(int index, EnemyRecord& e) {
  if (e.stateTimer == 0) {
    PlaySoundEffect(sound::kJump2);
    // For example, she is 200 px right of the boss's centre, so the boss moves 5 px a frame; the
    // state lasts 150 frames whether or not it has landed.
    e.vy = -8;
    // Aimed to come down about where she stands.
    e.vx = (HeroineCentreX() - EnemyCentreX(e)) / 40;
  } else {
    BossJumpStep(index, 0.4);
  }
  CountLast(e, 150, kComboSlash);
}

void ComboSlash(EnemyRecord& e) {
  if (e.stateTimer == 0) SlashBeside(e);
  CountLast(e, 70, kIdle);
}

// Away from her without a wall probe: the teleport's clamp brings the boss back into the room.
void BackStep(EnemyRecord& e) {
  const int t = e.stateTimer;
  if (t == 0) {
    PlaySoundEffect(sound::kJump2);
    // The speed points away from her; 19 eases of 0.05 leave 6 - 0.95 = 5.05.
    e.vx = HeroineRightByCentre(e) ? -6 : 6;
  } else if (t <= 19) {
    e.vx = EaseTowardZero(e.vx, 0.05);
    e.x += e.vx;
  }
  CountLast(e, 20, kTeleport);
}

void Teleport(EnemyRecord& e) {
  e.stateTimer += 1;
  // The boss is moved only on the tenth frame; its speed is kept for Glide.
  if (e.stateTimer < 10) return;
  const double her = HeroineCentreX();
  // Equal centres put the boss on her right.
  if (EnemyCentreX(e) > her) {
    e.x = her - 60 - e.width / 2;
    if (e.x < 0) e.x = 0;
  } else {
    e.x = her + 60 - e.width / 2;
    const double rightmost = mapColumns * kTileSize - e.width;
    if (e.x > rightmost) e.x = rightmost;
  }
  EndState(e, kGlide);
}

// Back toward her on the back-step's remaining speed.
void Glide(EnemyRecord& e) {
  // From 5.05, twenty eases of 0.2 leave about 1.05, so the glide never turns back.
  e.vx = EaseTowardZero(e.vx, 0.2);
  e.x += e.vx;
  CountLast(e, 20, kIdle);
}

}  // namespace

bool HeroineRightByEdge(const EnemyRecord& e) { return e.x + e.width <= HeroineCentreX(); }
bool HeroineRightByCentre(const EnemyRecord& e) { return EnemyCentreX(e) <= HeroineCentreX(); }
double EaseTowardZero(double v, double step) { return v > 0 ? v - step : v + step; }

bool SlideUnlessWall(EnemyRecord& e, double step) {
  // The probe is at the leading edge, and a speed of 0 probes the left edge.
  if (ProbeWallForObject(e.vx > 0 ? e.x + e.width : e.x, e.y + e.height / 2, e.vx) != 0) return false;
  e.vx = EaseTowardZero(e.vx, step);
  e.x += e.vx;
  return true;
}

void UpdateStage3Boss(int index) {
  EnemyRecord* boss = EnemySlot(index);
  if (!boss) return;
  EnemyRecord& e = *boss;
  switch (e.state) {
    case kIdle: Idle(e); break;
    case kDash: Dash(e, HeroineRightByCentre(e), kIdle); break;
    case kSlash: Slash(e); break;
    case kCoins: Coins(e); break;
    case kComboDash: Dash(e, HeroineRightByEdge(e), kComboJump); break;
    case kComboJump: ComboJump(index, e); break;
    case kComboSlash: ComboSlash(e); break;
    case kBackStep: BackStep(e); break;
    case kTeleport: Teleport(e); break;
    case kGlide: Glide(e); break;
    default: break;
  }
  // The animation timer advances every frame, whatever the state.
  AdvanceBossAnimTimer(e);
}
