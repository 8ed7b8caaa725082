// Lifts: platforms that move up and down and write their surface row into the collision grid.
#pragma once
#include <cstdint>

enum class LiftKind : std::int32_t { NoLift = -1, Vertical = 0 };

struct LiftRecord {
  std::int32_t kind;   // LiftKind
  std::int32_t x;      // left edge
  std::int32_t y;      // surface row
  std::int32_t width;  // 48
  std::int32_t active;
  std::int32_t timer;  // position in the movement cycle
};

inline constexpr int kLiftSlots = 100;

namespace world {
extern LiftRecord lifts[kLiftSlots];
}
extern std::int32_t liftCount;

void SetUpLifts();
// Switches lifts on and off by their distance to the heroine; runs during time stop too.
void UpdateLiftActivity();
void MoveLifts();
