// What each kind of enemy shot does in its update: motion, child shots, sounds and lifetime.
#pragma once

// The rules work with pi held to nine digits, as the shots' angles were tuned with it.
inline constexpr double kShotPi = 3.14159265;
inline constexpr double kShotTwoPi = 6.2831853;

inline double DegreesToRadians(double degrees) { return degrees / 180 * kShotPi; }


// One update of enemyShots[i] by its kind; the pool's culling comes after it. An entry of a kind
// the game does not know is passed over.
void ApplyShotRule(int i);

// A point the beams and trails may still reach: strictly inside the stage map.
bool StrictlyInsideMap(double x, double y);

// The shorter-arc turn of the homing kinds: angle moves by rate toward the bearing.
double TurnToward(double angle, double bearing, double rate);
