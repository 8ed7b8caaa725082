// The enemy shots' sprites.
#pragma once

void DrawEnemyShots();
