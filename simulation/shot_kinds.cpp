#include "simulation/shot_kinds.h"

#include <cmath>
#include <initializer_list>

#include "platform/random.h"
#include "simulation/enemy_shots.h"
#include "simulation/object_probes.h"
#include "simulation/player.h"
#include "simulation/sound_events.h"
#include "simulation/stage_map.h"
#include "state/run_values.h"

namespace {

// 120 degrees, the spread of a burst seed's three fragments.
constexpr double kThirdTurn = 2.0943951;

double CentreX(const ShotRecord& s) { return s.x + s.width / 2; }
double CentreY(const ShotRecord& s) { return s.y + s.height / 2; }

double BearingToHeroine(const ShotRecord& s) {
  return std::atan2(HeroineCentreY() - CentreY(s), HeroineCentreX() - CentreX(s));
}

void Free(ShotRecord& s) { s.active = 0; }

void Move(ShotRecord& s) {
  s.x += s.vx;
  s.y += s.vy;
}

void MoveStraight(ShotRecord& s) {
  ++s.age;
  Move(s);
}

void UpdateScatterShot(ShotRecord& s) {
  MoveStraight(s);
  if (s.age >= 21) {
    PlaySoundEffect(sound::kKill);
    SpawnEnemyShot(ShotKind::AimingShot, 1, CentreX(s), CentreY(s), 0);
    Free(s);
  }
}

void UpdateAimingShot(ShotRecord& s) {
  ++s.age;
  if (s.age == 45) {
    const double dx = CentreX(s) - HeroineCentreX();
    const double dy = CentreY(s) - HeroineCentreY();
    const double length = std::sqrt(dx * dx + dy * dy);
    // Aimed from her very centre it has nowhere to go and keeps standing.
    if (length > 0) {
      s.vx = -dx * 5 / length;
      s.vy = -dy * 5 / length;
    }
  }
  if (s.age > 45) Move(s);
  if (s.age >= 240) Free(s);
}

void UpdateBouncingPellet(ShotRecord& s) {
  MoveStraight(s);
  if (ProbeWallForObject(s.x, s.y, s.vx) != 0 && ProbeFloorForObject(s.x, s.y, s.vy) == 0) {
    s.vx = -s.vx;
    s.angle = std::atan2(s.vy, s.vx);
  }
}

void UpdateLobbed(ShotRecord& s) {
  ++s.age;
  Move(s);
  s.vy += 0.15;
  if (!ShotIs(s, ShotKind::BurstSeed) || s.age < 21) return;
  // One draw for all three fragments: they always stand 120 degrees apart.
  const double a = DegreesToRadians(RandomUpTo(120));
  const double cx = CentreX(s);
  const double cy = CentreY(s);
  for (double angle : {a, a + kThirdTurn, a - kThirdTurn}) SpawnEnemyShot(ShotKind::SeedFragment, 1, cx, cy, angle);
  Free(s);
}

// Stands the box on the floor below its centre column, height pixels tall. A column without
// floor down to the map's bottom takes the piece out of play.
bool StandOnFloor(int i, ShotRecord& s) {
  DropShotToFloor(i);
  if (ProbeFloorForObject(s.x + s.width / 2, s.y - 1, 0) == 0) {
    Free(s);
    return false;
  }
  s.y -= s.height;
  return true;
}

// The next piece of a ground wave, spacing pixels on in the wave's direction, while it still
// fits inside the map's margin.
void ExtendGroundWave(const ShotRecord& s, double spacing, double parameter) {
  const bool left = ShotIs(s, ShotKind::IceWaveLeft) || ShotIs(s, ShotKind::SpikeWaveLeft);
  if (left) {
    if (s.x - spacing > 0) SpawnEnemyShot(static_cast<ShotKind>(s.kind), 1, s.x - spacing, s.y, parameter);
  } else if (s.x + s.width + spacing < mapColumns * 16) {
    SpawnEnemyShot(static_cast<ShotKind>(s.kind), 1, s.x + spacing, s.y, parameter);
  }
}

void UpdateIceWave(int i, ShotRecord& s) {
  ++s.age;
  s.height = (70 - s.age) * 60 / 70;
  if (!StandOnFloor(i, s)) return;
  if (s.age == 8) ExtendGroundWave(s, 5, 0);
  if (s.age == 70) Free(s);
}

void UpdateSpikeWave(int i, ShotRecord& s) {
  // angle holds the spacing mode: 1 the wide, short-lived spikes, anything else the close ones.
  const bool wide = s.angle == 1;
  ++s.age;
  s.height = wide ? (15 - s.age) * 20 / 15 : 30 - s.age;
  if (!StandOnFloor(i, s)) return;
  if (s.age == 3) ExtendGroundWave(s, wide ? 6 : 2, wide ? 1 : 0);
  if (s.age == (wide ? 15 : 30)) Free(s);
}

void UpdateTrailBeam(ShotRecord& s) {
  ++s.age;
  if (s.age == 2) {
    s.angle = TurnToward(s.angle, BearingToHeroine(s), 0.02);
    s.vx = 3 * std::cos(s.angle);
    s.vy = 3 * std::sin(s.angle);
    const double nx = s.x + s.vx;
    const double ny = s.y + s.vy;
    if (StrictlyInsideMap(nx, ny)) SpawnEnemyShot(ShotKind::TrailBeam, 1, nx, ny, s.angle);
  }
  if (s.age == 25) Free(s);
}

void UpdateDelayedBeam(ShotRecord& s) {
  ++s.age;
  if (s.age != 90) return;
  const double t = BearingToHeroine(s);
  s.angle = t;
  s.vx = 7 * std::cos(t);
  s.vy = 7 * std::sin(t);
  const double nx = s.x + s.vx;
  const double ny = s.y + s.vy;
  if (StrictlyInsideMap(nx, ny)) PlaySoundEffect(sound::kBeam);
  SpawnEnemyShot(ShotKind::BeamSegment, 1, nx, ny, t);
  Free(s);
}

void UpdateBeamSegment(ShotRecord& s) {
  if (s.age == 1) {
    s.vx = 6 * std::cos(s.angle);
    s.vy = 6 * std::sin(s.angle);
    const double nx = s.x + s.vx;
    const double ny = s.y + s.vy;
    if (StrictlyInsideMap(nx, ny)) SpawnEnemyShot(ShotKind::BeamSegment, 1, nx, ny, s.angle);
  }
  if (s.age == 15) Free(s);
  ++s.age;
}

void UpdateFireBall(ShotRecord& s) {
  s.x += s.vx;
  ++s.age;
  s.y += s.vy;
  if (ProbeFloorForObject(s.x + s.width / 2, s.y + s.height, s.vy) == 0) return;
  PlaySoundEffect(sound::kAttack);
  Move(s);
  const ShotKind pillar = ShotIs(s, ShotKind::FireBallLeft) ? ShotKind::FirePillarLeft : ShotKind::FirePillarRight;
  // The pillar's bottom is level with the ball's.
  SpawnEnemyShot(pillar, 1, s.x, s.y - 70, 0);
  Free(s);
}

void UpdateFirePillar(ShotRecord& s) {
  ++s.age;
  if (s.age == 10) {
    PlaySoundEffect(sound::kAttack);
    const double step = ShotIs(s, ShotKind::FirePillarLeft) ? -15 : 15;
    SpawnEnemyShot(static_cast<ShotKind>(s.kind), 1, s.x + step, s.y, 0);
  }
  if (s.age == 30) Free(s);
}

void UpdateStaticStrike(ShotRecord& s, int lifetime) {
  if (s.age == lifetime) Free(s);
  ++s.age;
}

// vx, vy hold the spiral's centre; angle is in degrees.
void UpdateSpiralCoin(ShotRecord& s) {
  s.angle += ShotIs(s, ShotKind::SpiralCoinCcw) ? 2 : -2;
  // In a boss rush the coins come back toward the centre after three seconds.
  if (s.age > 180 && bossRushMode == 1)
    s.radius -= 1.5;
  else
    s.radius += 1.5;
  const double theta = DegreesToRadians(s.angle);
  s.x = s.vx + std::sin(theta) * s.radius;
  s.y = s.vy + std::cos(theta) * s.radius;
  if (s.age == 3600) Free(s);
  ++s.age;
}

void UpdateHomingMissile(ShotRecord& s) {
  const double t = BearingToHeroine(s);
  ++s.age;
  s.angle = TurnToward(s.angle, t, 0.015);
  s.vx = 1.5 * std::cos(s.angle);
  s.vy = 1.5 * std::sin(s.angle);
  Move(s);
  if (s.age == 600) Free(s);
}

}  // namespace

bool StrictlyInsideMap(double x, double y) { return 0 < x && x < mapColumns * 16 && 0 < y && y < mapRows * 16; }

double TurnToward(double angle, double bearing, double rate) {
  const double d = angle - bearing;
  if (-kShotPi < d && d < kShotPi) {
    if (bearing < angle)
      angle -= rate;
    else
      angle += rate;
  } else if (d >= kShotPi) {
    angle += rate;  // the shorter arc passes through +-pi
  } else if (d <= -kShotPi) {
    angle -= rate;
  }
  if (angle > kShotPi)
    angle -= kShotTwoPi;
  else if (angle < -kShotPi)
    angle += kShotTwoPi;
  return angle;
}

void ApplyShotRule(int i) {
  ShotRecord& s = enemyShots[i];
  switch (static_cast<ShotKind>(s.kind)) {
    case ShotKind::AimedPellet:
    case ShotKind::HorizontalOrb:
    case ShotKind::RadialPellet:
    case ShotKind::AngledPellet:
    case ShotKind::WaveBlast:
    case ShotKind::Snowflake: MoveStraight(s); break;
    case ShotKind::ScatterShot: UpdateScatterShot(s); break;
    case ShotKind::AimingShot: UpdateAimingShot(s); break;
    case ShotKind::BouncingPellet: UpdateBouncingPellet(s); break;
    case ShotKind::LobbedSeed:
    case ShotKind::BurstSeed:
    case ShotKind::SeedFragment: UpdateLobbed(s); break;
    case ShotKind::IceWaveLeft:
    case ShotKind::IceWaveRight: UpdateIceWave(i, s); break;
    case ShotKind::SpikeWaveLeft:
    case ShotKind::SpikeWaveRight: UpdateSpikeWave(i, s); break;
    case ShotKind::TrailBeam: UpdateTrailBeam(s); break;
    case ShotKind::DelayedBeam: UpdateDelayedBeam(s); break;
    case ShotKind::BeamSegment: UpdateBeamSegment(s); break;
    case ShotKind::FireBallLeft:
    case ShotKind::FireBallRight: UpdateFireBall(s); break;
    case ShotKind::FirePillarLeft:
    case ShotKind::FirePillarRight: UpdateFirePillar(s); break;
    case ShotKind::SlashWave:
    case ShotKind::FullWidthBeam: UpdateStaticStrike(s, 10); break;
    case ShotKind::FullWidthWave: UpdateStaticStrike(s, 15); break;
    case ShotKind::SpiralCoinCcw:
    case ShotKind::SpiralCoinCw: UpdateSpiralCoin(s); break;
    case ShotKind::HomingMissile: UpdateHomingMissile(s); break;
  }
}

namespace {

// Kinds that leave with the screen: outside the map, or a screen's width or height away from
// the heroine. A value on a bound keeps the shot.
bool CulledByPosition(ShotKind kind) {
  switch (kind) {
    case ShotKind::AimedPellet:
    case ShotKind::HorizontalOrb:
    case ShotKind::LobbedSeed:
    case ShotKind::IceWaveLeft:
    case ShotKind::TrailBeam:
    case ShotKind::IceWaveRight:
    case ShotKind::RadialPellet:
    case ShotKind::AngledPellet:
    case ShotKind::SpikeWaveLeft:
    case ShotKind::SpikeWaveRight:
    case ShotKind::DelayedBeam:
    case ShotKind::BeamSegment:
    case ShotKind::BurstSeed:
    case ShotKind::SeedFragment:
    case ShotKind::WaveBlast:
    case ShotKind::FireBallLeft:
    case ShotKind::FireBallRight:
    case ShotKind::FirePillarLeft:
    case ShotKind::FirePillarRight:
    case ShotKind::BouncingPellet: return true;
    // These end by their own rules wherever they are.
    case ShotKind::SlashWave:
    case ShotKind::SpiralCoinCcw:
    case ShotKind::SpiralCoinCw:
    case ShotKind::HomingMissile:
    case ShotKind::FullWidthBeam:
    case ShotKind::FullWidthWave:
    case ShotKind::ScatterShot:
    case ShotKind::AimingShot:
    case ShotKind::Snowflake: return false;
  }
  return false;
}

bool EndsAtAge240(ShotKind kind) {
  switch (kind) {
    case ShotKind::AimedPellet:
    case ShotKind::HorizontalOrb:
    case ShotKind::RadialPellet:
    case ShotKind::AngledPellet:
    case ShotKind::WaveBlast:
    case ShotKind::BouncingPellet: return true;
    default: return false;
  }
}

bool OutOfPlay(const ShotRecord& s) {
  const double hx = world::player.x;
  const double hy = world::player.y;
  return s.x < 0 || s.x > mapColumns * 16 || s.y < 0 || s.y > mapRows * 16 ||  //
         s.x < hx - 320 || s.x > hx + 320 || s.y < hy - 240 || s.y > hy + 240;
}

}  // namespace

// Entries are visited in order and a child takes the first free entry at the moment it is made,
// so a child placed after its parent gets its first update in this same pass.
void UpdateEnemyShots() {
  for (int i = 0; i < kEnemyShotSlots; ++i) {
    ShotRecord& s = enemyShots[i];
    if (s.active != 1) continue;
    if (s.kind < 0 || s.kind >= kShotKindCount) continue;
    ApplyShotRule(i);
    const ShotKind kind = static_cast<ShotKind>(s.kind);
    if (!CulledByPosition(kind)) continue;
    if (OutOfPlay(s) || (EndsAtAge240(kind) && s.age >= 240)) s.active = 0;
  }
}
