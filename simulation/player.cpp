#include "simulation/player.h"

#include <cmath>
#include <cstdint>

#include "simulation/sound_events.h"
#include "simulation/stage_map.h"
#include "state/input.h"

namespace world {
PlayerState player;
}

std::int32_t riseFrames;
std::int32_t airborneFrames;
std::int32_t jumpBuffer;
std::int32_t groundFrames;

namespace {

using world::player;

constexpr unsigned kFloorKinds = CellMask(CellKind::Solid) | CellMask(CellKind::Platform) | CellMask(CellKind::LiftTop);
constexpr unsigned kCeilingKinds = CellMask(CellKind::Solid);
constexpr unsigned kHeadroomKinds = CellMask(CellKind::Solid) | CellMask(CellKind::LiftTop);

// A one-pixel snapping loop gives up after this many steps even where no edge stops it (a
// position that is not a finite number never gets anywhere).
constexpr int kMaxSnapSteps = kGridColumns + kGridRows;

std::int64_t Tx() { return TruncToInt(player.x); }
std::int64_t Ty() { return TruncToInt(player.y); }
std::int64_t Left() { return Tx(); }
std::int64_t Right() { return Tx() + player.width - 1; }
std::int64_t Bottom() { return Ty() + player.height - 1; }

}  // namespace

void ResetPlayerState() {
  player = PlayerState{};
  riseFrames = airborneFrames = jumpBuffer = groundFrames = 0;
}

int CountWallCells(int n) {
  if (n < 0) return 0;
  const std::int64_t top = Ty();
  const std::int64_t bottom = Bottom();
  if (player.moveDir == 0) return CountGridCells(Tx() - 1 - n, Tx() - 1, top, bottom, kCeilingKinds);
  if (player.moveDir == 1) {
    const std::int64_t first = Tx() + player.width;
    return CountGridCells(first, first + n, top, bottom, kCeilingKinds);
  }
  return 0;
}

void SnapPlayerToWall() {
  for (int step = 0; step < kMaxSnapSteps; ++step) {
    if (CountWallCells(1) != 0) return;
    // Past the map's edge there is no wall left to find.
    if (player.moveDir == 0 ? Tx() - 1 < 0 : Tx() + player.width >= GridWidth()) return;
    player.x += player.moveDir == 0 ? -1 : 1;
  }
}

namespace {
// The wall test looks as far as the standard walking speed reaches, whatever the step.
void StepSideways(int dir, double step) {
  player.moveDir = dir;
  player.facing = dir;
  if (CountWallCells(TruncToInt(player.walkSpeed)) != 0)
    SnapPlayerToWall();
  else
    player.x += dir == 0 ? -step : step;
}
}  // namespace

void MovePlayerHorizontally() {
  if (player.headroomStuck != 0) return;
  if (player.controlLock == 1) return;
  if (player.actionLock == 1 && player.airborne != 1) return;

  if (!input.left && !input.right) {
    ++player.idleAnim;
    player.walkAnim = 0;
  } else {
    ++player.walkAnim;
    if (player.walkAnim == 56) player.walkAnim = 1;
  }
  if (player.idleAnim == 32) player.idleAnim = 0;

  const double step = player.actionBusy == 1 ? player.walkSpeed * 2 / 3 : player.walkSpeed;
  // Both keys held: a step each way, ending facing right.
  if (input.left) StepSideways(0, step);
  if (input.right) StepSideways(1, step);
}

int ProbePlayerFloorOrCeiling(int n) {
  if (player.vy >= 0) {
    if (n < 0) return 0;
    return CountGridCells(Left(), Right(), Bottom(), Bottom() + n, kFloorKinds);
  }
  if (n > 0) return 0;
  return CountGridCells(Left(), Right(), Ty() + n, Ty(), kCeilingKinds);
}

int CountLiftCellsUnderPlayer() {
  return CountGridCells(Left(), Right(), Bottom(), Bottom() + 1, CellMask(CellKind::LiftTop));
}

int ProbePlayerHeadroom(int n) {
  if (player.slideTimer > 0) {
    const std::int64_t row = Ty() + player.height - n;
    return CountGridCells(Left(), Right(), row, row, kHeadroomKinds);
  }
  if (n < 0) return 0;
  return CountGridCells(Left(), Right(), Bottom() - n, Bottom(), kHeadroomKinds);
}

void SnapPlayerVertical() {
  player.y = std::trunc(player.y);
  if (player.vy >= 0) {
    for (int step = 0; step < kMaxSnapSteps && ProbePlayerFloorOrCeiling(1) == 0; ++step) {
      if (Bottom() >= GridHeight()) return;  // below the map: nothing to stand on
      player.y += 1;
    }
  } else if (player.vy < 0) {
    for (int step = 0; step < kMaxSnapSteps && ProbePlayerFloorOrCeiling(-1) == 0; ++step) {
      if (Ty() < 0) return;  // above the map: nothing to bump
      player.y -= 1;
    }
  }
}

void UpdatePlayerVertical() {
  player.prevAirborne = player.airborne;
  if (ProbePlayerFloorOrCeiling(1) == 0 || player.vy < 0) {
    player.airborne = 1;
    if (player.prevAirborne == 0) EndPlayerAction();  // leaving the ground ends every action
  }
  if (riseFrames <= 30) ++riseFrames;
  if (player.airborne != 1) {
    player.vy = 0;
    return;
  }

  bool moved = false;
  if (player.vy >= 0) {
    // The landing is looked for before the move, as far as this frame's fall reaches.
    if (ProbePlayerFloorOrCeiling(TruncToInt(player.vy / 10 + 1)) != 0) {
      PlaySoundEffect(sound::kLand);
      player.airborne = 0;
      player.slideUsed = 0;
      SnapPlayerVertical();
      moved = true;
    }
  } else if (player.vy < 0) {
    if (ProbePlayerFloorOrCeiling(TruncToInt(player.vy / 10 - 1)) != 0) {
      // With the air jump spent she stays pressed against the ceiling until gravity wins.
      if (player.airJumpsLeft <= 0) {
        SnapPlayerVertical();
      } else {
        PlaySoundEffect(sound::kLand);
        SnapPlayerVertical();
        player.vy = 0;
        player.y += 1;
      }
      moved = true;
    }
  }
  if (!moved) {
    ++player.fallAnim;
    if (player.fallAnim == 8) player.fallAnim = 0;
    player.y += player.vy / 10;
  }

  if (player.vy <= 50 && riseFrames >= 9) player.vy += 2.2;
  if (player.vy > 50) player.vy = 50;
}

void UpdatePlayerJump() {
  if (player.airborne == 0)
    airborneFrames = 0;
  else
    ++airborneFrames;
  if (player.airborne == 1)
    groundFrames = 0;
  else if (groundFrames < 30)
    ++groundFrames;

  const bool pressed = input.jump == 1 && input.jumpPrev == 0;
  if (pressed && (player.controlLock == 1 || player.actionBusy == 1 || player.airborne == 1))
    jumpBuffer = 1;
  else if (jumpBuffer <= 30)
    ++jumpBuffer;

  // A fresh press jumps during her first 5 frames in the air; a buffered one fires on the ground.
  if (airborneFrames <= 5 && player.controlLock == 0 && player.actionBusy == 0 &&
      (pressed || (jumpBuffer <= 10 && player.airborne == 0))) {
    if (groundFrames > 5) PlaySoundEffect(sound::kJump);
    EndPlayerAction();
    player.y -= 1;
    riseFrames = 0;
    player.airborne = 1;
    player.vy = -35;
  }

  // Release cut: also shortens the air jump.
  if (player.vy < -20 && !input.jump && (input.jumpPrev == 1 || player.prevAirborne == 0)) {
    player.vy = -20;
    riseFrames = 30;
  }
}

void RaisePlayerOutOfLift(int n) {
  for (int step = 0; step < kMaxSnapSteps && ProbePlayerHeadroom(n) != 0; ++step) player.y = std::trunc(player.y) - 1;
}

void EndPlayerAction() {
  // Standing up where the top of her standing body would meet a ceiling leaves her crouched.
  if (player.slideTimer > 0) player.headroomStuck = ProbePlayerHeadroom(player.savedHeight) != 0;
  player.walkAnim = 0;
  if (player.slideTimer >= 1) {
    player.y += player.height - player.savedHeight;
    player.slideUsed = 0;
    player.slideTimer = 0;
    player.height = player.savedHeight;
  }
  if (player.groundAttackTimer >= 1) {
    player.hitBoxActive = 0;
    player.groundAttackTimer = 0;
  }
  if (player.airAttackTimer >= 1) {
    player.hitBoxActive = 0;
    player.airAttackTimer = 0;
  }
  player.actionBusy = 0;
  player.actionLock = 0;
  player.knifeTimer = 0;
  player.airJumpFlag = 0;
  if (player.controlLock == 0) player.moveDir = player.facing;
  if (player.headroomStuck == 0 && player.controlLock == 0) {
    if (input.left) {
      player.moveDir = player.facing = 0;
    } else if (input.right) {
      player.moveDir = player.facing = 1;
    }
  }
}
