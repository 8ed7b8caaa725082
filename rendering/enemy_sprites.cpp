// Placeholder until the enemy sprites land.
#include "rendering/enemy_sprites.h"

void DrawEnemies() {}
