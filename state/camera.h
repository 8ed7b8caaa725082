// The camera values: which 320x240 window of the stage is drawn. The stage set-up places them,
// the camera update moves them, the activation of enemies and every drawing read them.
#pragma once
#include <cstdint>

extern double cameraXPrecise;  // world x of the screen's left edge, eased
extern double cameraYPrecise;  // world y of the screen's top edge
extern std::int32_t cameraX;   // trunc(cameraXPrecise), what the drawing subtracts
extern std::int32_t cameraY;
extern std::int32_t cameraFocusOffsetX;  // 8: the heroine's x to her centre
extern std::int32_t cameraFocusOffsetY;  // 21: subtracted from her foot line
