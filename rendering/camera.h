// The camera's motion: how the window of the stage that is drawn follows the heroine.
#pragma once
#include <cstdint>

// Follows the heroine: at once vertically, eased toward an anchor by her facing horizontally,
// always inside the current map. Once a frame, after the world update and before any drawing.
void UpdateStageCamera();

// Where the eased camera heads for her centre e: 0 near the stage's left end, the last screen
// near its right end, and e minus the facing's anchor between. False for a facing that is
// neither side, and the camera then stays put horizontally.
bool CameraTargetX(double centreX, std::int32_t facing, double* target);
