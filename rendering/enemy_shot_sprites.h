// The enemy shots' sprites, drawn after the enemies and under the lifts.
#pragma once
#include <cstdint>

// The one off-screen image the full-width slam photographs the frame into; -1 until the first
// slam makes it.
extern std::int32_t capturedScreenImage;

void DrawEnemyShots();

// Forgets the slam's image (tests that release every image).
void ResetEnemyShotSprites();
