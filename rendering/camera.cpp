#include "rendering/camera.h"

#include <cmath>

#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "state/camera.h"

namespace {
// Facing right she settles 128 pixels from the left edge, so more of what lies ahead shows;
// facing left she settles in the middle.
constexpr int kAnchorFacingRight = 128;
constexpr int kAnchorFacingLeft = 160;
// The point above her feet stays this far below the top edge of the screen.
constexpr int kFocusRow = 136;
}  // namespace

bool CameraTargetX(double e, std::int32_t facing, double* target) {
  int anchor;
  int lastColumns;  // columns from the map's end where the last screen is reached
  if (facing == 1) {
    anchor = kAnchorFacingRight;
    lastColumns = 12;
  } else if (facing == 0) {
    anchor = kAnchorFacingLeft;
    lastColumns = 10;
  } else {
    return false;
  }
  if (e <= anchor)
    *target = 0;
  else if (e <= (mapColumns - lastColumns) * 16)
    *target = e - anchor;
  else
    *target = (mapColumns - 20) * 16;
  return true;
}

void UpdateStageCamera() {
  const PlayerState& p = world::player;

  const double b = p.height + p.y - cameraFocusOffsetY;
  if (b <= kFocusRow)
    cameraYPrecise = 0;
  else if (b <= mapRows * 16 - 104)
    cameraYPrecise = b - kFocusRow;
  else
    cameraYPrecise = mapRows * 16 - 240;

  double target;
  if (CameraTargetX(p.x + cameraFocusOffsetX, p.facing, &target)) {
    const double step = p.walkSpeed * 0.5 * 3.0;
    if (cameraXPrecise < target) {
      cameraXPrecise += step;
      if (cameraXPrecise > target) cameraXPrecise = target;
    } else if (cameraXPrecise > target) {
      cameraXPrecise -= step;
      if (cameraXPrecise < target) cameraXPrecise = target;
    }
  }

  cameraX = TruncToInt(cameraXPrecise);
  cameraY = TruncToInt(cameraYPrecise);
}
