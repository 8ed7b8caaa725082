// The enemies that walk on the ground under gravity and probe the grid for walls and floors.
// Each routine takes its enemy's slot index.
#pragma once

void UpdateWalkingFairy(int index);
void UpdateStar(int index);
void UpdateBucketEnemy(int index);
void UpdateDashingFairy(int index);
