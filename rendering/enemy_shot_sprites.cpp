// Placeholder until the enemy shot sprites land.
#include "rendering/enemy_shot_sprites.h"

void DrawEnemyShots() {}
