#include "simulation/player_actions.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/frame.h"
#include "simulation/player.h"
#include "simulation/sound_events.h"
#include "simulation/stage_map.h"
#include "state/input.h"
#include "state/run_values.h"

namespace {

using world::player;

constexpr std::int32_t kSlideHeight = 16;
constexpr std::int32_t kSwingReach = 45;  // pixels of hit box beyond her body

bool OnGround() { return player.airborne == 0; }
bool Airborne() { return player.airborne == 1; }

// A further press while a swing still runs (past its wind-up) chains the other swing; a press
// once it has ended starts the first again.
void NextCombo(std::int32_t& combo, std::int32_t timer) {
  if (timer > 0) ++combo;
  if (combo >= 2 || timer == 0) combo = 0;
}

// Every new action first ends whatever was running.
void BeginAction(int sound) {
  PlaySoundEffect(sound);
  EndPlayerAction();
}

// Busy until the action's own frame table frees her; locked on the ground until it ends.
void LockForAction() {
  player.actionLock = 1;
  player.actionBusy = 1;
}

void StartAirAttack() {
  NextCombo(player.airCombo, player.airAttackTimer);
  BeginAction(sound::kSwing);
  player.airAttackTimer = 1;
  player.actionBusy = 1;
}

void StartSlide() {
  BeginAction(sound::kSlide);
  player.savedHeight = player.height;
  player.y += player.height - kSlideHeight;  // her feet stay where they are
  player.slideUsed = 1;
  player.height = kSlideHeight;
  player.slideTimer = 1;
  player.actionLock = 1;
}

void StartGroundAttack() {
  NextCombo(player.groundCombo, player.groundAttackTimer);
  BeginAction(sound::kSwing);
  player.groundAttackTimer = 1;
  LockForAction();
}

void StartAirJump() {
  BeginAction(sound::kSwing);
  --player.airJumpsLeft;
  player.vy = -40;
  player.airJumpFlag = 1;
  LockForAction();
}

void StartKnifeThrow() {
  BeginAction(sound::kSwing);
  player.knifeTimer = 1;
  LockForAction();
}

void HandleAttackPress() {
  if (!Pressed(input.attack, input.attackPrev)) return;
  if (player.controlLock == 1 || player.actionBusy == 1) return;
  if (Airborne() && player.headroomStuck == 0)
    StartAirAttack();
  else if (input.down && player.slideUsed != 1 && OnGround())
    StartSlide();
  else if (player.headroomStuck == 0)
    StartGroundAttack();
}

// Both swings share one frame table; returns true on the frame that ends the swing.
bool AdvanceSwing(std::int32_t& t) {
  if (t >= 1 && t <= 4) {  // wind-up
    ++t;
    return false;
  }
  if (t >= 5 && t <= 9) {  // the blade is out
    if (player.moveDir == 1) {
      player.hitBoxLeft = 0;
      player.hitBoxRight = player.width + kSwingReach;
    } else {
      player.hitBoxLeft = -kSwingReach;
      player.hitBoxRight = player.width;
    }
    player.hitBoxTop = 0;
    player.hitBoxBottom = player.height;
    player.hitBoxActive = 1;
    player.actionBusy = 0;
    ++t;
    return false;
  }
  if (t >= 10 && t <= 19) {  // recovery
    player.hitBoxActive = 0;
    ++t;
    return false;
  }
  return true;
}

// A knife leaves when it would be far off screen or outside the map; on an edge it stays.
bool KnifeOutOfRange(const ShotRecord& knife) {
  const double mapRight = static_cast<double>(mapColumns) * kTileSize;
  const double mapBottom = static_cast<double>(mapRows) * kTileSize;
  return knife.x < 0 || knife.x > mapRight || knife.y < 0 || knife.y > mapBottom || knife.x < player.x - 320 ||
         knife.x > player.x + 320 || knife.y < player.y - 240 || knife.y > player.y + 240;
}

void UpdateKnives() {
  // knifeCount is always 2 in play; the table bounds it whatever it holds.
  const int slots = std::clamp<int>(player.knifeCount, 0, static_cast<int>(std::size(player.knives)));
  for (int i = 0; i < slots; ++i) {
    ShotRecord& knife = player.knives[i];
    if (knife.active != 1) continue;
    if (CountSolidCellsInBox(knife) != 0) knife.active = 0;
    ++knife.age;
    knife.x += knife.vx;
    knife.y += knife.vy;
    if (KnifeOutOfRange(knife)) knife.active = 0;
  }
}

// The world update looks at timeStopActive before the actions run, so a stop started here
// freezes the world from the next frame on.
void UpdateTimeStop() {
  bool drain = player.timeStopActive == 1;
  if (player.controlLock != 1 && Pressed(input.special, input.specialPrev) && player.actionBusy != 1 &&
      player.timeStopActive == 0) {
    if (player.timeGauge >= kTimeGaugeFull) {
      PlaySoundEffect(sound::kTime);
      player.timeStopActive = 1;
      drain = true;
    }
  }
  if (drain) {
    if (player.timeGauge > 0)
      player.timeGauge -= kTimeGaugeDrain;
    else
      player.timeStopActive = 0;
  }
  player.timeGauge = std::min(player.timeGauge, kTimeGaugeFull);
}

}  // namespace

void UpdatePlayerActions() {
  HandleAttackPress();
  if (OnGround()) player.airJumpsLeft = 1;

  if (player.controlLock == 1) {
    // Knocked back: whatever she was doing stops, and nothing new starts.
    EndPlayerAction();
  } else {
    if (Pressed(input.jump, input.jumpPrev) && player.actionBusy != 1 && airborneFrames > 5 && Airborne() &&
        player.airJumpsLeft > 0 && player.airJumpFlag == 0 && player.headroomStuck == 0)
      StartAirJump();
    if (Pressed(input.projectile, input.projectilePrev) && player.actionBusy != 1 && player.knives[0].active != 1 &&
        OnGround() && player.knifeTimer == 0 && player.headroomStuck == 0)
      StartKnifeThrow();
  }

  if (player.airAttackTimer >= 1) {
    UpdateAirAttack();
    // Landing cuts an air attack short only once its blade has been out a frame.
    if (OnGround() && player.airAttackTimer > 6) EndPlayerAction();
  }
  if (player.slideTimer >= 1) UpdateSlide();
  if (player.groundAttackTimer >= 1) UpdateGroundAttack();
  if (player.knifeTimer >= 1) UpdateKnifeThrow();

  // The air jump lives one frame: long enough to block this frame's knife; its speed remains.
  if (player.airJumpFlag >= 1) EndPlayerAction();

  UpdateKnives();
  UpdateTimeStop();
}

void UpdateGroundAttack() {
  if (AdvanceSwing(player.groundAttackTimer)) EndPlayerAction();
}

void UpdateAirAttack() {
  if (AdvanceSwing(player.airAttackTimer)) {
    player.airCombo = 0;
    EndPlayerAction();
  }
}

void UpdateSlide() {
  std::int32_t& t = player.slideTimer;
  if (t >= 25) {
    EndPlayerAction();
    return;
  }
  ++t;
  if (t < 20) {
    const int step = (27 - t) / 5;  // 5, then 4 down to 1: 52 pixels in all
    if (CountWallCells(step) != 0) {
      SnapPlayerToWall();
      EndPlayerAction();
    } else {
      player.x += player.moveDir == 0 ? -step : step;
    }
  }
}

void UpdateKnifeThrow() {
  std::int32_t& t = player.knifeTimer;
  if (t >= 1 && t <= 4) {
    ++t;
  } else if (t == 5) {
    ShotRecord& knife = player.knives[0];
    knife.active = 1;
    knife.width = 20;
    knife.height = 10;
    knife.damage = 15;
    knife.age = 0;
    if (player.moveDir == 0) {
      knife.x = player.x - 20;
      knife.vx = -10;
    } else {
      knife.x = player.x + player.width;
      knife.vx = 10;
    }
    knife.y = player.y + player.height / 2 - 10;
    knife.vy = 0;
    player.actionBusy = 0;
    t = 6;
  } else if (t >= 6 && t <= 19) {
    ++t;
  } else {
    EndPlayerAction();
  }
}

void UpdatePlayerHurt() {
  std::int32_t& t = player.hurtTimer;
  if (player.hurt != 1) {
    t = 0;
    return;
  }
  if (player.hp > 0 && t == 0) PlaySoundEffect(sound::kDamage);
  if (player.hp <= 0 && t == 1) {
    WaitVerticalBlanks(30);  // the lethal hit's picture holds for a moment
    SetPhase(StagePhase::Dying);
  }
  ++t;
  if (t <= 20) {
    player.controlLock = 1;
    // Pushed 1 pixel a frame, then a pause, then a 0.2-pixel drift, away from the side she faces.
    const double k = t <= 10 ? 5 : t <= 15 ? 0 : 1;
    if (t <= 5) player.vy = 0;
    if (k != 0) {
      if (CountWallCells(TruncToInt(k) / 5) != 0)
        SnapPlayerToWall();
      else if (player.facing == 0)
        player.x += k / 5;
      else
        player.x -= k / 5;
    }
  } else if (t == 21) {
    EndPlayerAction();  // control stays locked one more frame
  } else if (t <= 90) {
    player.controlLock = 0;
  } else {
    player.hurt = 0;
    t = 0;
  }
}

int CountSolidCellsInBox(ShotRecord shot) {
  const std::int64_t x = TruncToInt(shot.x);
  const std::int64_t y = TruncToInt(shot.y);
  return CountGridCells(x, x + shot.width - 1, y, y + shot.height - 1, CellMask(CellKind::Solid));
}
