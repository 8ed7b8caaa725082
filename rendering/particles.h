// The ambient decoration of each stage: falling white points in stage 1, spinning leaves in
// stage 2, swinging spotlights in stage 4, and stage 3's self-scrolling additive foreground. The
// particles live in the drawing alone and have no effect on play.
#pragma once
#include <cstdint>

struct ParticleRecord {
  double x;   // world pixels
  double y;   // ignored by the spotlights
  double vx;  // pixels per frame
  double vy;  // 1.0
  std::int32_t active;
  std::int32_t age;  // 1 in the first picture; the particle dies at 120
};

inline constexpr int kParticleSlots = 10000;

// Never cleared: particles left by one scene go on in the next if their slot is in its pool.
extern ParticleRecord particles[kParticleSlots];
// Counts calls from 0 to 120 and picks the sixth of the pool that may spawn.
extern std::int32_t particleSpawnClock;

// Spawns, moves and draws the current scene's particles, after the effects and before the HUD.
void DrawAmbientParticles();

// The slots a scene's particles use (the first n of the pool); 0 for a scene without any.
int ParticlePoolSize(int scene);
// The slots [first, end) that may spawn at a clock value; empty at 120.
struct ParticleSpawnWindow {
  int first, end;
};
ParticleSpawnWindow SpawnWindowAt(int poolSize, int clock);

// Zeroes the pool and the clock (tests).
void ResetAmbientParticles();
