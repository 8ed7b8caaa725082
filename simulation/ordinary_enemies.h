// The enemies that fly or stand still: the charging fuzzballs, the swooping bird, the hovering
// fairies that shoot, the flowers that lob seeds and the drifting windmills. Each routine takes
// its enemy's slot index.
#pragma once

void UpdateFuzzball(int index);
void UpdateFuzzball2(int index);
void UpdateBird(int index);
void UpdateFlyingFairy(int index);
void UpdateBigFairy(int index);
void UpdateBigFairy2(int index);
void UpdateFlower(int index);
void UpdateFlower2(int index);
void UpdateWindmill(int index);
void UpdateWindmill2(int index);
