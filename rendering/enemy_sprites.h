// The enemies' sprites.
#pragma once

void DrawEnemies();
