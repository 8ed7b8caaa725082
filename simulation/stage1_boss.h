// The stage-1 boss.
#pragma once
#include <cstdint>

// The stage-1 boss's states; its drawing picks frames by them.
enum class Stage1BossState : std::int32_t {
  Idle = 0,
  IceWave = 1,
  SnowJump = 2,
  OrbVolley = 3,
  Rush = 4,
  FadeOut = 5,    // boss rush only
  FadeIn = 6,     // boss rush only
  SnowBurst = 7,  // boss rush only
};

// One frame of the stage-1 boss in enemy slot index.
void UpdateStage1Boss(int index);
