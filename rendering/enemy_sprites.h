// The enemies' sprites.
#pragma once

// Draws every enemy in play, in slot order, each by its kind.
void DrawEnemies();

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
