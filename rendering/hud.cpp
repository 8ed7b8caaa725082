// Placeholder until the heads-up display lands.
#include "rendering/hud.h"

void DrawStageHud() {}
