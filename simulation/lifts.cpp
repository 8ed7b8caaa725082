#include "simulation/lifts.h"

#include <algorithm>
#include <cmath>

#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "state/run_values.h"

namespace world {
LiftRecord lifts[kLiftSlots];
}
std::int32_t liftCount;

namespace {

using world::player;

struct LiftPlacement {
  std::int32_t x;
  std::int32_t y;
  std::int32_t timer;  // 0: starts at the bottom and rises first; 140: at the top, sinks first
};

constexpr LiftPlacement kStage1Lifts[] = {
    {2032, 655, 0}, {2112, 495, 140}, {3360, 479, 0}, {3360, 207, 140}, {3968, 303, 0},
};

constexpr LiftPlacement kStage2Lifts[] = {
    {624, 271, 0},    {784, 159, 140},  {944, 287, 0},    {1440, 271, 0}, {1616, 175, 140}, {2240, 271, 0},
    {2800, 287, 0},   {2928, 159, 140}, {3216, 271, 0},   {3536, 255, 0}, {3728, 191, 140}, {4336, 255, 0},
    {4528, 175, 140}, {4864, 255, 0},   {5056, 159, 140}, {5296, 271, 0}, {5472, 159, 140}, {5808, 239, 0},
};

constexpr LiftPlacement kStage4Lifts[] = {
    {1536, 1455, 0}, {2704, 1519, 0}, {2928, 1567, 0}, {3552, 319, 0}, {3680, 303, 0},
    {3888, 319, 0},  {3104, 1439, 0}, {3088, 959, 0},  {3120, 831, 0}, {3040, 703, 0},
};

constexpr std::int32_t kLiftWidth = 48;

template <std::size_t N>
void PlaceLifts(const LiftPlacement (&list)[N]) {
  static_assert(N <= kLiftSlots);
  for (std::size_t i = 0; i < N; ++i) {
    world::lifts[i] =
        LiftRecord{static_cast<std::int32_t>(LiftKind::Vertical), list[i].x, list[i].y, kLiftWidth, 0, list[i].timer};
  }
  liftCount = static_cast<std::int32_t>(N);
}

int LiftsInUse() { return std::clamp<std::int32_t>(liftCount, 0, kLiftSlots); }

void WriteSurface(const LiftRecord& lift, CellKind kind) {
  for (std::int64_t c = lift.x; c < std::int64_t{lift.x} + lift.width; ++c) SetGridCell(c, lift.y, kind);
}

}  // namespace

void SetUpLifts() {
  switch (static_cast<SceneId>(scene)) {
    case SceneId::Stage1: PlaceLifts(kStage1Lifts); break;
    case SceneId::Stage2: PlaceLifts(kStage2Lifts); break;
    case SceneId::Stage4: PlaceLifts(kStage4Lifts); break;
    case SceneId::Stage1Boss:
    case SceneId::Stage2Boss:
    case SceneId::Stage3:
    case SceneId::Stage3Boss:
    case SceneId::FinalBoss: liftCount = 0; break;
    default: break;
  }
}

void UpdateLiftActivity() {
  const int count = LiftsInUse();
  for (int i = 0; i < count; ++i) {
    LiftRecord& lift = world::lifts[i];
    const bool near = player.x > lift.x - 2000.0 && player.x < lift.x + 2000.0;
    lift.active = lift.kind != static_cast<std::int32_t>(LiftKind::NoLift) && near ? 1 : 0;
  }
}

// The surface is erased and written again in every frame the lift is processed, resting frames
// included: after a stage set-up the grid holds no lift rows, and a lift resting at the start
// must still carry the heroine.
void MoveLifts() {
  const int count = LiftsInUse();
  for (int i = 0; i < count; ++i) {
    LiftRecord& lift = world::lifts[i];
    if (lift.active != 1 || lift.kind != static_cast<std::int32_t>(LiftKind::Vertical)) continue;
    const bool carried = CountLiftCellsUnderPlayer() != 0;

    WriteSurface(lift, CellKind::Empty);
    if (lift.timer >= 40 && lift.timer <= 139)
      --lift.y;
    else if (lift.timer >= 180 && lift.timer <= 279)
      ++lift.y;
    else if (lift.timer == 280)
      lift.timer = 0;
    WriteSurface(lift, CellKind::LiftTop);

    if (carried && player.airborne == 0) {
      // A rising lift has come up into her feet: lift her out of it.
      if (ProbePlayerHeadroom(1) != 0) {
        player.y = std::trunc(player.y) - 1;
        RaisePlayerOutOfLift(1);
      }
      SnapPlayerVertical();
    }
    ++lift.timer;
  }
}
