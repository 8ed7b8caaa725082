// The heroine's record and her movement: walking and walls, gravity, landing and ceilings, the
// ground jump with its grace and buffer frames, and the probes her movement and the lifts use.
#pragma once
#include <cstdint>

#include "simulation/shot_record.h"

struct PlayerState {
  double x;              // left edge, world pixels
  double y;              // top edge
  double walkSpeed;      // 2.0; also the camera's easing speed
  double vy;             // tenths of a pixel per frame, negative upward
  std::int32_t moveDir;  // 0 left, 1 right: the side walls, hit box and knife look to
  std::int32_t facing;   // 0 left, 1 right: the side shown
  std::int32_t airborne;
  std::int32_t prevAirborne;  // airborne as this frame's vertical update found it
  std::int32_t width;         // 16
  std::int32_t height;        // 43 standing, 16 sliding
  std::int32_t hp;
  std::int32_t headroomStuck;
  std::int32_t points;
  std::int32_t hurt;
  std::int32_t hurtTimer;
  std::int32_t controlLock;
  std::int32_t actionBusy;
  std::int32_t actionLock;
  std::int32_t groundAttackTimer;
  std::int32_t hitBoxActive;
  std::int32_t hitBoxLeft;  // the melee box, relative to (x, y)
  std::int32_t hitBoxTop;
  std::int32_t hitBoxRight;
  std::int32_t hitBoxBottom;
  std::int32_t airAttackTimer;
  std::int32_t slideTimer;
  std::int32_t savedHeight;
  std::int32_t slideUsed;
  std::int32_t groundCombo;
  std::int32_t airCombo;
  std::int32_t walkAnim;
  std::int32_t fallAnim;
  std::int32_t idleAnim;
  std::int32_t knifeTimer;
  std::int32_t airJumpFlag;
  std::int32_t airJumpsLeft;
  std::int32_t timeStopActive;
  std::int32_t timeGauge;   // 0..9000
  std::int32_t knifeCount;  // slots processed, always 2
  ShotRecord knives[2];     // only slot 0 is ever thrown
};

namespace world {
extern PlayerState player;
}

// Her centre, with the integer halves of her size that every aim and side test uses.
inline double HeroineCentreX() { return world::player.x + world::player.width / 2; }
inline double HeroineCentreY() { return world::player.y + world::player.height / 2; }

// The jump's counters live apart from the record and survive every stage set-up.
extern std::int32_t riseFrames;      // since the last ground jump; rests at 31; gravity from 9
extern std::int32_t airborneFrames;  // frames in the air, 0 on the ground
extern std::int32_t jumpBuffer;      // since the last press made in the air or while blocked
extern std::int32_t groundFrames;    // frames on the ground, up to 30

void MovePlayerHorizontally();
int CountWallCells(int n);
void SnapPlayerToWall();
void UpdatePlayerVertical();
int ProbePlayerFloorOrCeiling(int n);
void SnapPlayerVertical();
void UpdatePlayerJump();
int CountLiftCellsUnderPlayer();
int ProbePlayerHeadroom(int n);
void RaisePlayerOutOfLift(int n);
// Ends every running action at once and realigns her directions.
void EndPlayerAction();

// Zeroes the record and the jump counters (tests).
void ResetPlayerState();
