// The camera: which 320x240 window of the stage is drawn.
#pragma once
#include <cstdint>

extern double cameraXPrecise;  // world x of the screen's left edge, eased
extern double cameraYPrecise;  // world y of the screen's top edge
extern std::int32_t cameraX;   // trunc(cameraXPrecise), what the drawing subtracts
extern std::int32_t cameraY;
extern std::int32_t cameraFocusOffsetX;  // 8: the heroine's x to her centre
extern std::int32_t cameraFocusOffsetY;  // 21: subtracted from her foot line

// Follows the heroine: at once vertically, eased toward an anchor by her facing horizontally,
// always inside the current map. Once a frame, after the world update and before any drawing.
void UpdateStageCamera();

// Where the eased camera heads for her centre e: 0 near the stage's left end, the last screen
// near its right end, and e minus the facing's anchor between. False for a facing that is
// neither side, and the camera then stays put horizontally.
bool CameraTargetX(double centreX, std::int32_t facing, double* target);
