// The one record of every projectile: the enemy shot pool and the heroine's knives share it.
#pragma once
#include <cstdint>

struct ShotRecord {
  std::int32_t kind;    // ShotKind for enemy shots; knives keep 0
  std::int32_t active;  // 1 while the entry holds a shot
  std::int32_t width;
  std::int32_t height;
  std::int32_t age;     // updates since the spawn
  std::int32_t damage;  // life the heroine loses on contact; a knife stores 15, never read
  double x;             // top-left corner, world pixels
  double y;
  double vx;      // spiral coins: the spiral centre's x
  double vy;      // spiral coins: the spiral centre's y
  double angle;   // radians, degrees (spiral coins) or a spacing mode (spike waves), by kind
  double radius;  // spiral coins only
};
