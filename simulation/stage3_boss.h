// The stage-3 boss: dashes, slashes, coin rings and a back-step that fades it to the heroine's
// other side, with a dash-jump-slash combo every fourth attack. Also the two side tests the
// stage-3 and final bosses decide their directions by.
#pragma once

struct EnemyRecord;

// The edge test: she is right of the boss when its right edge is at or left of her centre x.
bool HeroineRightByEdge(const EnemyRecord& e);
// The centre test: she is right when the boss's centre x is at or left of hers (equal is right).
bool HeroineRightByCentre(const EnemyRecord& e);
// A speed eased by step toward 0 from its side (a speed of 0 counts as the negative side).
double EaseTowardZero(double v, double step);
// A slide along the floor or the air: unless a wall lies ahead at mid-body height, vx eases by
// step toward 0 and the boss moves by it. A wall holds it for the frame at full speed. True when
// it moved.
bool SlideUnlessWall(EnemyRecord& e, double step);

// One frame of the stage-3 boss in enemy slot index; a slot outside the table does nothing.
void UpdateStage3Boss(int index);
