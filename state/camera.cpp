/*
 * Storage for the camera values, which each stage set-up places first.
 */
#include "state/camera.h"

double cameraXPrecise;
double cameraYPrecise;
std::int32_t cameraX;
std::int32_t cameraY;
std::int32_t cameraFocusOffsetX;
std::int32_t cameraFocusOffsetY;
