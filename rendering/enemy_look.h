// The look every enemy drawing shares, bosses included; apart from the drawing by kind, which
// calls the bosses' sprites.
#pragma once

struct EnemyRecord;

// BeginEnemyLook before the frames (the hit flash while hurt, replaced by the death fade once
// dead), EndEnemyLook after them.
void BeginEnemyLook(const EnemyRecord& e);
void EndEnemyLook();
// The death fade's alpha at hurtTimer; below 0 past 20 frames, which the blend clamps to unseen.
int DeathFadeAlpha(int hurtTimer);
// The width and height of an enemy picture; 0 for a number outside enemyImages.
int EnemyPictureWidth(int picture);
int EnemyPictureHeight(int picture);
