#include "simulation/enemy_shots.h"

#include <cmath>

#include "platform/random.h"
#include "simulation/player.h"

ShotRecord enemyShots[kEnemyShotSlots];

namespace {

struct Size {
  int width;
  int height;  // 0: the kind sets its own height as it lives
};

// The size each kind is made with, and whether the spawn point is its centre.
struct KindLayout {
  Size size;
  bool centred;
};

constexpr KindLayout kLayouts[kShotKindCount] = {
    {{6, 6}, true},      // AimedPellet
    {{12, 12}, false},   // HorizontalOrb
    {{12, 12}, true},    // LobbedSeed
    {{20, 0}, false},    // IceWaveLeft
    {{3, 3}, false},     // TrailBeam
    {{20, 0}, false},    // IceWaveRight
    {{6, 6}, true},      // RadialPellet
    {{6, 6}, true},      // AngledPellet
    {{9, 0}, false},     // SpikeWaveLeft
    {{9, 0}, false},     // SpikeWaveRight
    {{15, 15}, false},   // DelayedBeam
    {{3, 3}, false},     // BeamSegment
    {{12, 12}, true},    // BurstSeed
    {{2, 2}, true},      // SeedFragment
    {{40, 40}, true},    // WaveBlast
    {{80, 60}, false},   // SlashWave
    {{6, 6}, true},      // SpiralCoinCcw
    {{6, 6}, true},      // SpiralCoinCw
    {{3, 3}, true},      // HomingMissile
    {{360, 5}, false},   // FullWidthBeam
    {{360, 20}, false},  // FullWidthWave
    {{20, 20}, true},    // FireBallLeft
    {{20, 20}, true},    // FireBallRight
    {{20, 90}, false},   // FirePillarLeft
    {{20, 90}, false},   // FirePillarRight
    {{6, 6}, true},      // ScatterShot
    {{6, 6}, true},      // AimingShot
    {{6, 6}, true},      // BouncingPellet
    {{6, 6}, true},      // Snowflake
};

// The horizontal sense of a shot that flies toward the heroine: 0 when she is level with it.
double SideToward(double ownX, double speed) {
  const double hx = HeroineCentreX();
  if (ownX > hx) return -speed;
  if (ownX < hx) return speed;
  return 0;
}

// A seed thrown up at a random angle to the heroine's side: degrees from low (to the right) or
// from high (to the left), within a 30-degree spread.
double SeedAngleDegrees(double ownX, double rightLow, double leftHigh) {
  return HeroineCentreX() > ownX ? rightLow + RandomUpTo(30) : leftHigh - RandomUpTo(30);
}

void SetMotion(ShotRecord& s, ShotKind kind, double x, double y, double p) {
  switch (kind) {
    case ShotKind::AimedPellet: {
      const double dx = x + 3 - HeroineCentreX();
      const double dy = y + 3 - HeroineCentreY();
      const double length = std::sqrt(dx * dx + dy * dy);
      // Aimed from right on top of her there is no direction to fly in: the pellet stays put.
      if (length > 0) {
        s.vx = -dx * p / length;
        s.vy = -dy * p / length;
      }
      break;
    }
    case ShotKind::HorizontalOrb: s.vx = SideToward(x + 6, 2); break;
    case ShotKind::LobbedSeed: {
      const double a = DegreesToRadians(SeedAngleDegrees(x + 6, 30, 150));
      s.vx = std::cos(a) * p;
      s.vy = -std::sin(a) * p;
      break;
    }
    case ShotKind::TrailBeam:
    case ShotKind::SpikeWaveLeft:
    case ShotKind::SpikeWaveRight:
    case ShotKind::DelayedBeam:
    case ShotKind::BeamSegment:
    case ShotKind::HomingMissile: s.angle = p; break;
    case ShotKind::RadialPellet:
      s.vx = std::cos(p);
      s.vy = std::sin(p);
      break;
    case ShotKind::AngledPellet:
    case ShotKind::ScatterShot:
    case ShotKind::BouncingPellet:
      s.angle = p;
      s.vx = 4 * std::cos(p);
      s.vy = 4 * std::sin(p);
      break;
    case ShotKind::BurstSeed: {
      const double a = DegreesToRadians(SeedAngleDegrees(x + 6, 50, 150));
      s.vx = std::cos(a) * p;
      s.vy = -1.5 * std::sin(a) * p;
      break;
    }
    case ShotKind::SeedFragment:
      s.angle = p;
      s.vx = 3 * std::cos(p);
      s.vy = 3 * std::sin(p);
      break;
    case ShotKind::WaveBlast: s.vx = SideToward(x + 20, 7); break;
    case ShotKind::SpiralCoinCcw:
    case ShotKind::SpiralCoinCw:
      // The coin circles the point it was fired from.
      s.vx = x;
      s.vy = y;
      s.angle = p;
      s.radius = 0;
      break;
    case ShotKind::FullWidthBeam: s.x = 0; break;
    case ShotKind::FireBallLeft:
      s.vx = -2;
      s.vy = 1.5;
      break;
    case ShotKind::FireBallRight:
      s.vx = 2;
      s.vy = 1.5;
      break;
    case ShotKind::Snowflake:
      s.vx = 0.15 * p;
      s.vy = 1.0;
      break;
    default: break;
  }
}

}  // namespace

// Zeroing matters only for the ground waves, whose height their first update sets: a wave made
// into an entry before its parent's is seen once before that update, and must not show the
// height of whatever the entry held before.
ShotRecord* TakeFreeEnemyShot() {
  for (ShotRecord& s : enemyShots) {
    if (s.active == 0) {
      s = ShotRecord{};
      return &s;
    }
  }
  return nullptr;
}

void SpawnEnemyShot(ShotKind kind, std::int32_t damage, double x, double y, double parameter) {
  const int n = static_cast<int>(kind);
  if (n < 0 || n >= kShotKindCount) return;
  ShotRecord* s = TakeFreeEnemyShot();
  if (!s) return;
  const KindLayout& layout = kLayouts[n];
  s->kind = n;
  s->x = x;
  s->y = y;
  s->vx = 0;
  s->vy = 0;
  s->width = layout.size.width;
  s->height = layout.size.height;
  SetMotion(*s, kind, x, y, parameter);
  s->active = 1;
  s->age = 0;
  s->damage = damage;
  if (layout.centred) {
    s->x -= s->width / 2;
    s->y -= s->height / 2;
  }
}
