// The heroine's actions (attacks, slide, air jump, knife, time stop) and the hurt sequence.
#pragma once
#include <cstdint>

#include "simulation/shot_record.h"

inline constexpr std::int32_t kTimeGaugeFull = 9000;
inline constexpr std::int32_t kTimeGaugeDrain = 100;  // per frame of time stop

// Once per frame, between her vertical update and her jump update.
void UpdatePlayerActions();
// The per-frame steps of the running actions, each driven by its own timer.
void UpdateGroundAttack();
void UpdateAirAttack();
void UpdateSlide();
void UpdateKnifeThrow();
// Last of her steps: damage sound, knock-back, control lock, invincibility and death.
void UpdatePlayerHurt();

// The Solid cells under a shot's box.
int CountSolidCellsInBox(ShotRecord shot);
