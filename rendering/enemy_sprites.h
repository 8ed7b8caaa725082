// The enemies' sprites.
#pragma once

struct EnemyRecord;

// Draws every enemy in play, in slot order, each by its kind.
void DrawEnemies();

// The look every enemy drawing shares, bosses included: BeginEnemyLook before the frames (the
// hit flash while hurt, replaced by the death fade once dead), EndEnemyLook after them.
void BeginEnemyLook(const EnemyRecord& e);
void EndEnemyLook();
// The death fade's alpha at hurtTimer; below 0 past 20 frames, which the blend clamps to unseen.
int DeathFadeAlpha(int hurtTimer);

void DrawFuzzball(int index);
void DrawFuzzball2(int index);
void DrawWindmill(int index);
void DrawFlyingFairy(int index);
void DrawWalkingFairy(int index);
void DrawBigFairy(int index);
void DrawBigFairy2(int index);
void DrawBucketEnemy(int index);
void DrawFlower(int index);
void DrawFlower2(int index);
void DrawDashingFairy(int index);
void DrawBird(int index);
void DrawStar(int index);
