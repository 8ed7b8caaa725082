/*
 * Marks a hurt or dying enemy through the blend mode, and reads an enemy picture's size, giving 0
 * when the lookup finds nothing.
 */
#include "rendering/enemy_look.h"

#include "platform/draw.h"
#include "rendering/screen.h"
#include "simulation/enemies.h"
#include "simulation/stage_map.h"
#include "state/asset_tables.h"

// At hurtTimer 5 this gives 15/20 of 255, which truncates to 191.
int DeathFadeAlpha(int hurtTimer) { return TruncToInt((20 - hurtTimer) / 20.0 * 255.0); }

void BeginEnemyLook(const EnemyRecord& e) {
  if (e.hurt == 1) SetBlendMode(2, 255);
  if (e.dead == 1) SetBlendMode(1, DeathFadeAlpha(e.hurtTimer));
}

void EndEnemyLook() { SetBlendMode(0, 0); }

int EnemyPictureWidth(int picture) {
  const ImageRecord* image = ImageAt(enemyImages, picture);
  return image ? image->width : 0;
}

int EnemyPictureHeight(int picture) {
  const ImageRecord* image = ImageAt(enemyImages, picture);
  return image ? image->height : 0;
}
