// What each kind of enemy shot does in its update (motion, child shots, sounds and lifetime), and
// the pool's update that runs them.
#pragma once

// One update of enemyShots[i] by its kind; the pool's culling comes after it. An entry of a kind
// the game does not know is passed over.
void ApplyShotRule(int i);

// A point the beams and trails may still reach: strictly inside the stage map.
bool StrictlyInsideMap(double x, double y);

// The shorter-arc turn of the homing kinds: angle moves by rate toward the bearing.
double TurnToward(double angle, double bearing, double rate);

// Moves, ages and culls every active enemy shot.
void UpdateEnemyShots();
