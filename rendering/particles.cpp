/*
 * Spawns, moves and draws the current scene's decorative particles in one pass per call, so a
 * particle only advances on frames when this runs. Each call draws stage 3's foreground where the
 * scene has one, lets inactive slots in the clock's window of the pool spawn, moves and draws
 * every active slot below the scene's pool size, and then advances the clock. Pool size and look
 * are looked up from the scene value on every call.
 */
#include "rendering/particles.h"

#include "platform/draw.h"
#include "platform/random.h"
#include "rendering/screen.h"
#include "rendering/stage_background.h"
#include "simulation/stage_map.h"
#include "state/asset_tables.h"
#include "state/camera.h"
#include "state/run_values.h"

// Slots at or past the current pool size are not spawned, moved or drawn, and they keep their
// state until a scene with a larger pool reaches them.
ParticleRecord particles[kParticleSlots];
std::int32_t particleSpawnClock;

namespace {

// None covers stage 3 and its boss, whose pools hold 100 slots and 1 slot: their particles spawn,
// age and die without being drawn.
enum class Look { None, Point, Leaf, Spotlight };

constexpr double kPi = 3.14159265;
constexpr int kLifetime = 120;
constexpr int kClockCycle = 120;

Look LookOf(int sceneValue) {
  switch (static_cast<SceneId>(sceneValue)) {
    case SceneId::Stage1:
    case SceneId::Stage1Boss: return Look::Point;
    case SceneId::Stage2:
    case SceneId::Stage2Boss: return Look::Leaf;
    case SceneId::Stage4:
    case SceneId::FinalBoss: return Look::Spotlight;
    default: return Look::None;
  }
}

bool HasForeground() { return SceneIs(SceneId::Stage3) || SceneIs(SceneId::Stage3Boss); }

void DrawForeground() {
  // Stage 1's third layer spaces the copies.
  const ImageRecord* spacing = ImageAt(backgroundImages, background_image::kStage1Back3);
  const ImageRecord* image = ImageAt(backgroundImages, background_image::kStage3Back4);
  int xs[kMaxLayerCopies];
  // The offset is twice the drift plus the full camera x, so this scrolls faster than any of the
  // three back layers.
  const int count = LayerCopyPositions(spacing->width, std::int64_t{2} * scrollCounter + cameraX, xs);
  // It hangs over the bottom 240 pixels of the map.
  const int y = SaturateToInt((std::int64_t{mapRows} - 15) * 16 - cameraY);
  for (int k = 0; k < count; ++k) {
    SetBlendMode(2, 200);
    DrawImage(xs[k], y, image->handle, 1);
    SetBlendMode(0, 0);
  }
}

void Spawn(ParticleRecord& p, bool spotlight) {
  p.active = 1;
  p.age = 0;
  p.x = RandomUpTo(576) + cameraX - 128;
  // Spotlights start 64 pixels above the camera and are drawn at a fixed screen y, so their y is
  // never moved or used.
  p.y = spotlight ? cameraY - 64 : RandomUpTo(368) + cameraY - 128;
  p.vx = -RandomUpTo(5) / 10.0;
  p.vy = 1.0;
}

// Fades in over its first 30 pictures and out over its last 30.
double AlphaAt(int age) {
  // For example, age 15 gives 127.5, which the caller truncates to 127; age 100 gives 170; age 120
  // gives 0.
  if (age < 30) return 255.0 * age / 30;
  if (age < 90) return 255;
  return 255.0 * (kLifetime - age) / 30;
}

void MoveAndDraw(ParticleRecord& p, Look look) {
  const bool spotlight = look == Look::Spotlight;
  p.x += p.vx;
  if (!spotlight) p.y += p.vy;
  ++p.age;
  // vx sways: it gains 0.01 a frame for ages 1 to 29, loses 0.01 for ages 30 to 89, and gains 0.01
  // again for ages 90 to 119, a net change of -0.01 over a life.
  if (p.age < 30)
    p.vx += 0.01;
  else if (p.age < 90)
    p.vx -= 0.01;
  else if (p.age < kLifetime)
    p.vx += 0.01;
  else
    p.active = 0;  // still drawn this once, at alpha 0

  const int v = TruncToInt(AlphaAt(p.age));
  if (spotlight)
    SetBlendMode(2, v / 2);
  else
    SetBlendMode(1, v);
  const int sx = SaturateToInt(std::int64_t{TruncToInt(p.x)} - cameraX);
  const int sy = SaturateToInt(std::int64_t{TruncToInt(p.y)} - cameraY);
  switch (look) {
    case Look::Point: DrawPoint(sx, sy, GetColorValue(255, 255, 255)); break;
    case Look::Leaf:
      // One full turn every 120 frames, which is half a turn at age 60.
      DrawImageRotated(sx, sy, 1.0, p.age * 2 * kPi / 120, ImageAt(systemImages, system_image::kLeaf)->handle, 1, 0);
      break;
    case Look::Spotlight:
      // Hung from above the screen, swinging from -45 to +45 degrees over its life.
      DrawImageRotated(sx, -20, 1.0, (p.age - 60) * kPi / 240, ImageAt(systemImages, system_image::kSpotlight)->handle,
                       1, 0);
      break;
    case Look::None: break;
  }
  SetBlendMode(0, 0);
}

}  // namespace

int ParticlePoolSize(int sceneValue) {
  switch (static_cast<SceneId>(sceneValue)) {
    case SceneId::Stage1:
    case SceneId::Stage1Boss: return 1500;
    case SceneId::Stage2:
    case SceneId::Stage2Boss:
    case SceneId::Stage3: return 100;
    case SceneId::Stage3Boss: return 1;
    case SceneId::Stage4:
    case SceneId::FinalBoss: return 10;
    default: return 0;
  }
}

ParticleSpawnWindow SpawnWindowAt(int poolSize, int clock) {
  // Clocks 0 to 99 step through five windows of q slots, 20 calls each, and clocks 100 to 119 take
  // the rest. A pool of 1500 gives q 250 and a last window [1250, 1500). A pool of 10 gives [5,
  // 10). A pool of 1 gives q 0, so only clocks 100 to 119 can spawn its one slot.
  const int q = poolSize / 6;
  if (clock < 0 || clock >= kClockCycle) return {0, 0};
  if (clock < 100) return {clock / 20 * q, (clock / 20 + 1) * q};
  return {5 * q, poolSize};
}

void DrawAmbientParticles() {
  if (HasForeground()) DrawForeground();

  const int n = ParticlePoolSize(scene);
  const Look look = LookOf(scene);
  // At 120 the clock is zeroed and nothing spawns; the increment below then makes it 1, so later
  // cycles spawn on clocks 1 to 119.
  if (particleSpawnClock >= kClockCycle) {
    particleSpawnClock = 0;
  } else {
    const ParticleSpawnWindow window = SpawnWindowAt(n, particleSpawnClock);
    for (int i = window.first; i < window.end; ++i)
      if (particles[i].active == 0 && RandomUpTo(5) == 0) Spawn(particles[i], look == Look::Spotlight);
  }

  for (int i = 0; i < n; ++i)
    if (particles[i].active == 1) MoveAndDraw(particles[i], look);

  ++particleSpawnClock;
}

void ResetAmbientParticles() {
  for (ParticleRecord& p : particles) p = ParticleRecord{};
  particleSpawnClock = 0;
}
