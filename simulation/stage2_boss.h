// The stage-2 boss: every attack is a jump, chosen from a fixed cycle with random picks.
#pragma once
#include <cstdint>

// The stage-2 boss's states; its drawing picks frames by them.
enum class Stage2BossState : std::int32_t {
  Idle = 0,
  Leap = 1,      // at the heroine
  DiveLeap = 2,  // then Dive
  BeamHop = 3,
  WallLeap = 4,  // then RecoveryHop
  FanHop = 5,    // then FanShot
  SkyRise = 6,   // then SkyDrop
  Dive = 7,
  FanShot = 8,  // then SecondLeap in a boss rush
  SkyDrop = 9,
  RecoveryHop = 10,
  SecondLeap = 11,    // boss rush only
  ThreeWayShot = 12,  // boss rush only
};

// One frame of the stage-2 boss in enemy slot index.
void UpdateStage2Boss(int index);
