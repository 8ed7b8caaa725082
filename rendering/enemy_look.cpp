#include "rendering/enemy_look.h"

#include "platform/draw.h"
#include "simulation/enemies.h"
#include "simulation/stage_map.h"

int DeathFadeAlpha(int hurtTimer) { return TruncToInt((20 - hurtTimer) / 20.0 * 255.0); }

void BeginEnemyLook(const EnemyRecord& e) {
  if (e.hurt == 1) SetBlendMode(2, 255);
  if (e.dead == 1) SetBlendMode(1, DeathFadeAlpha(e.hurtTimer));
}

void EndEnemyLook() { SetBlendMode(0, 0); }
