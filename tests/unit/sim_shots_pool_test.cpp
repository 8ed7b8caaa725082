// The enemy shot pool: what a spawn makes of each kind, a full pool, culling and the pass order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/random.h"
#include "simulation/enemy_shots.h"
#include "simulation/player.h"
#include "simulation/shot_kinds.h"
#include "simulation/stage_map.h"
#include "tests/support/world_harness.h"

namespace {

using testing_support::PlaceHeroine;

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
constexpr double kTol = 1e-9;

// 60x40 tiles (960x640 pixels), open.
void OpenMap() {
  testing_support::ResetWorld();
  testing_support::LoadFixtureMap(std::vector<std::string>(40, std::string(60, ' ')));
}

int ActiveCount() {
  int n = 0;
  for (const ShotRecord& s : enemyShots) n += s.active == 1;
  return n;
}

ShotKind K(int n) { return static_cast<ShotKind>(n); }

TEST(ShotPool, SpawnGivesEachKindItsBoxAndMotion) {
  struct Case {
    ShotKind kind;
    double p;
    int width, height;
    double x, y, vx, vy;
    double angle;   // NAN: not checked
    double radius;  // NAN: not checked
  };
  const double N = NAN;
  // Spawned at (100, 200); the heroine's centre is (133, 243), so an aim from (103, 203) is a
  // 3-4-5 triangle.
  const Case cases[] = {
      {ShotKind::AimedPellet, 5, 6, 6, 97, 197, 3, 4, N, N},
      {ShotKind::HorizontalOrb, 0, 12, 12, 100, 200, 2, 0, N, N},
      {ShotKind::IceWaveLeft, 0, 20, 0, 100, 200, 0, 0, N, N},
      {ShotKind::TrailBeam, 1.25, 3, 3, 100, 200, 0, 0, 1.25, N},
      {ShotKind::IceWaveRight, 0, 20, 0, 100, 200, 0, 0, N, N},
      {ShotKind::RadialPellet, kHalfPi, 6, 6, 97, 197, 0, 1, N, N},
      {ShotKind::AngledPellet, kHalfPi, 6, 6, 97, 197, 0, 4, kHalfPi, N},
      {ShotKind::SpikeWaveLeft, 1, 9, 0, 100, 200, 0, 0, 1, N},
      {ShotKind::SpikeWaveRight, 0, 9, 0, 100, 200, 0, 0, 0, N},
      {ShotKind::DelayedBeam, 0.5, 15, 15, 100, 200, 0, 0, 0.5, N},
      {ShotKind::BeamSegment, 0.5, 3, 3, 100, 200, 0, 0, 0.5, N},
      {ShotKind::SeedFragment, kPi, 2, 2, 99, 199, -3, 0, kPi, N},
      {ShotKind::WaveBlast, 0, 40, 40, 80, 180, 7, 0, N, N},
      {ShotKind::SlashWave, 0, 80, 60, 100, 200, 0, 0, N, N},
      {ShotKind::SpiralCoinCcw, 45, 6, 6, 97, 197, 100, 200, 45, 0},
      {ShotKind::SpiralCoinCw, -30, 6, 6, 97, 197, 100, 200, -30, 0},
      {ShotKind::HomingMissile, 0.3, 3, 3, 99, 199, 0, 0, 0.3, N},
      {ShotKind::FullWidthBeam, 0, 360, 5, 0, 200, 0, 0, N, N},
      {ShotKind::FullWidthWave, 0, 360, 20, 100, 200, 0, 0, N, N},
      {ShotKind::FireBallLeft, 0, 20, 20, 90, 190, -2, 1.5, N, N},
      {ShotKind::FireBallRight, 0, 20, 20, 90, 190, 2, 1.5, N, N},
      {ShotKind::FirePillarLeft, 0, 20, 90, 100, 200, 0, 0, N, N},
      {ShotKind::FirePillarRight, 0, 20, 90, 100, 200, 0, 0, N, N},
      {ShotKind::ScatterShot, 0, 6, 6, 97, 197, 4, 0, 0, N},
      {ShotKind::AimingShot, 0, 6, 6, 97, 197, 0, 0, N, N},
      {ShotKind::BouncingPellet, kPi, 6, 6, 97, 197, -4, 0, kPi, N},
      {ShotKind::Snowflake, 2, 6, 6, 97, 197, 0.3, 1, N, N},
  };
  for (const Case& c : cases) {
    OpenMap();
    PlaceHeroine(125, 222);
    // The entry held another shot before: what the new one does not set must not leak through.
    enemyShots[0] = ShotRecord{24, 0, 20, 90, 29, 1, 5, 5, 9, 9, 9, 9};
    SpawnEnemyShot(c.kind, 2, 100, 200, c.p);
    const ShotRecord& s = enemyShots[0];
    const std::string what = "kind " + std::to_string(static_cast<int>(c.kind));
    EXPECT_EQ(s.kind, static_cast<int>(c.kind)) << what;
    EXPECT_EQ(s.active, 1) << what;
    EXPECT_EQ(s.age, 0) << what;
    EXPECT_EQ(s.damage, 2) << what;
    EXPECT_EQ(s.width, c.width) << what;
    EXPECT_EQ(s.height, c.height) << what;
    EXPECT_DOUBLE_EQ(s.x, c.x) << what;
    EXPECT_DOUBLE_EQ(s.y, c.y) << what;
    EXPECT_NEAR(s.vx, c.vx, kTol) << what;
    EXPECT_NEAR(s.vy, c.vy, kTol) << what;
    if (!std::isnan(c.angle)) {
      EXPECT_DOUBLE_EQ(s.angle, c.angle) << what;
    }
    if (!std::isnan(c.radius)) {
      EXPECT_DOUBLE_EQ(s.radius, c.radius) << what;
    }
    EXPECT_EQ(ActiveCount(), 1) << what;
  }
}

TEST(ShotPool, SidewaysShotsTurnTowardTheHeroineAndStayStillLevelWithHer) {
  struct Case {
    ShotKind kind;
    double heroineX;  // her centre is heroineX + 8
    double vx;
  };
  // Spawned at x 100: the orb compares 106, the blast 120.
  const Case cases[] = {
      {ShotKind::HorizontalOrb, 90, -2}, {ShotKind::HorizontalOrb, 98, 0}, {ShotKind::HorizontalOrb, 99, 2},
      {ShotKind::WaveBlast, 111, -7},    {ShotKind::WaveBlast, 112, 0},    {ShotKind::WaveBlast, 113, 7},
  };
  for (const Case& c : cases) {
    OpenMap();
    PlaceHeroine(c.heroineX, 300);
    SpawnEnemyShot(c.kind, 1, 100, 200, 0);
    EXPECT_EQ(enemyShots[0].vx, c.vx) << static_cast<int>(c.kind) << " " << c.heroineX;
  }
}

// The thrown seeds pick their angle from one random draw: 30..60 or 120..150 degrees for the
// lobbed seed, 50..80 or 120..150 for the burst seed; level with the heroine counts as left.
TEST(ShotPool, SeedsAreThrownUpwardTowardTheHeroineSide) {
  struct Case {
    ShotKind kind;
    double heroineX;
    double lo, hi;  // degrees
  };
  // Spawned with centre x 100, so the compared x is 106; her centre is heroineX + 8.
  const Case cases[] = {
      {ShotKind::LobbedSeed, 99, 30, 60}, {ShotKind::LobbedSeed, 98, 120, 150}, {ShotKind::LobbedSeed, 20, 120, 150},
      {ShotKind::BurstSeed, 99, 50, 80},  {ShotKind::BurstSeed, 98, 120, 150},
  };
  for (const Case& c : cases) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
      OpenMap();
      PlaceHeroine(c.heroineX, 300);
      SeedRandom(seed);
      SpawnEnemyShot(c.kind, 1, 100, 200, 2);
      const ShotRecord& s = enemyShots[0];
      const double lift = ShotIs(s, ShotKind::BurstSeed) ? 1.5 : 1.0;
      const double degrees = std::atan2(-s.vy / lift, s.vx) * 180 / kPi;
      EXPECT_GE(degrees, c.lo - 1e-6) << static_cast<int>(c.kind) << " seed " << seed;
      EXPECT_LE(degrees, c.hi + 1e-6) << static_cast<int>(c.kind) << " seed " << seed;
      EXPECT_NEAR(degrees, std::round(degrees), 1e-6);  // whole degrees
      EXPECT_NEAR(std::hypot(s.vx, s.vy / lift), 2, 1e-9);
      EXPECT_DOUBLE_EQ(s.x, 94);
      EXPECT_DOUBLE_EQ(s.y, 194);
    }
  }
}

TEST(ShotPool, AimsAtDistanceZeroStandStill) {
  OpenMap();
  PlaceHeroine(125, 222);  // centre (133, 243)
  SpawnEnemyShot(ShotKind::AimedPellet, 1, 130, 240, 5);
  const ShotRecord& pellet = enemyShots[0];
  EXPECT_EQ(pellet.vx, 0);
  EXPECT_EQ(pellet.vy, 0);
  // An aiming shot whose centre is hers when it takes aim keeps standing, with a finite position.
  SpawnEnemyShot(ShotKind::AimingShot, 1, 133, 243, 0);
  for (int n = 0; n < 60; ++n) UpdateEnemyShots();
  const ShotRecord& aiming = enemyShots[1];
  EXPECT_EQ(aiming.active, 1);
  EXPECT_EQ(aiming.vx, 0);
  EXPECT_EQ(aiming.vy, 0);
  EXPECT_DOUBLE_EQ(aiming.x, 130);
  EXPECT_DOUBLE_EQ(aiming.y, 240);
  EXPECT_TRUE(std::isfinite(pellet.x) && std::isfinite(pellet.y));
}

TEST(ShotPool, AFullPoolMakesNothingAndChangesNothing) {
  OpenMap();
  PlaceHeroine(400, 300);
  for (int i = 0; i < kEnemyShotSlots; ++i) SpawnEnemyShot(ShotKind::Snowflake, 1, 400, 300 + i, 1);
  ASSERT_EQ(ActiveCount(), kEnemyShotSlots);
  std::vector<unsigned char> before(sizeof enemyShots);
  std::memcpy(before.data(), enemyShots, sizeof enemyShots);
  for (int k = 0; k < kShotKindCount; ++k) SpawnEnemyShot(K(k), 1, 10, 10, 1);
  EXPECT_EQ(std::memcmp(before.data(), enemyShots, sizeof enemyShots), 0);
  EXPECT_EQ(TakeFreeEnemyShot(), nullptr);

  // A burst seed about to burst, in a pool with no room: it goes, and leaves no fragment.
  ShotRecord& seed = enemyShots[500];
  seed = ShotRecord{};
  seed.kind = static_cast<int>(ShotKind::BurstSeed);
  seed.active = 1;
  seed.width = seed.height = 12;
  seed.x = 400;
  seed.y = 300;
  seed.age = 20;
  UpdateEnemyShots();
  EXPECT_EQ(seed.active, 0);
  EXPECT_EQ(ActiveCount(), kEnemyShotSlots - 1);
  for (const ShotRecord& s : enemyShots)
    if (s.active == 1) {
      EXPECT_TRUE(ShotIs(s, ShotKind::Snowflake));
    }
}

TEST(ShotPool, ASpawnTakesTheFirstFreeEntry) {
  OpenMap();
  for (int i = 0; i < 5; ++i) SpawnEnemyShot(ShotKind::Snowflake, 1, 100, 100, 0);
  enemyShots[1].active = 0;
  enemyShots[3].active = 0;
  SpawnEnemyShot(ShotKind::SlashWave, 1, 100, 100, 0);
  EXPECT_TRUE(ShotIs(enemyShots[1], ShotKind::SlashWave));
  EXPECT_EQ(enemyShots[3].active, 0);
  // A kind the game does not know is never made.
  SpawnEnemyShot(static_cast<ShotKind>(29), 1, 100, 100, 0);
  SpawnEnemyShot(static_cast<ShotKind>(-1), 1, 100, 100, 0);
  EXPECT_EQ(enemyShots[3].active, 0);
}

// A shot standing still at (x, y) with the heroine's top-left corner at (hx, hy), on the 960x640
// map: a position on a bound stays, a hundredth beyond goes.
TEST(ShotPool, CullingKeepsTheBoundsAndFreesWhatLiesBeyond) {
  struct Case {
    double hx, hy, x, y;
    bool kept;
  };
  const Case cases[] = {
      {300, 300, 0, 300, true},   {300, 300, -0.01, 300, false},   // map left
      {700, 300, 960, 300, true}, {700, 300, 960.01, 300, false},  // map right
      {300, 200, 300, 0, true},   {300, 200, 300, -0.01, false},   // map top
      {300, 500, 300, 640, true}, {300, 500, 300, 640.01, false},  // map bottom
      {400, 300, 80, 300, true},  {400, 300, 79.99, 300, false},   // a screen left of her
      {400, 300, 720, 300, true}, {400, 300, 720.01, 300, false},  // right
      {400, 300, 400, 60, true},  {400, 300, 400, 59.99, false},   // above
      {400, 300, 400, 540, true}, {400, 300, 400, 540.01, false},  // below
  };
  for (const Case& c : cases) {
    for (ShotKind kind : {ShotKind::AngledPellet, ShotKind::DelayedBeam, ShotKind::FirePillarLeft}) {
      OpenMap();
      PlaceHeroine(c.hx, c.hy);
      ShotRecord& s = enemyShots[0];
      s.kind = static_cast<int>(kind);
      s.active = 1;
      s.width = s.height = 6;
      s.x = c.x;
      s.y = c.y;
      // None of them moves in its first update.
      UpdateEnemyShots();
      EXPECT_EQ(s.active == 1, c.kept) << "kind " << s.kind << " at (" << c.x << ", " << c.y << ") heroine (" << c.hx
                                       << ", " << c.hy << ")";
    }
  }
}

// Which kinds leave with the screen, kind by kind: a still shot far above and left of the map is
// gone after one update, or still there.
TEST(ShotPool, EachKindIsCulledByPositionOrNot) {
  const std::set<ShotKind> culled = {
      ShotKind::AimedPellet,   ShotKind::HorizontalOrb,  ShotKind::LobbedSeed,      ShotKind::IceWaveLeft,
      ShotKind::TrailBeam,     ShotKind::IceWaveRight,   ShotKind::RadialPellet,    ShotKind::AngledPellet,
      ShotKind::SpikeWaveLeft, ShotKind::SpikeWaveRight, ShotKind::DelayedBeam,     ShotKind::BeamSegment,
      ShotKind::BurstSeed,     ShotKind::SeedFragment,   ShotKind::WaveBlast,       ShotKind::FireBallLeft,
      ShotKind::FireBallRight, ShotKind::FirePillarLeft, ShotKind::FirePillarRight, ShotKind::BouncingPellet,
  };
  for (int n = 0; n < kShotKindCount; ++n) {
    OpenMap();
    PlaceHeroine(400, 300);
    ShotRecord& s = enemyShots[0];
    s = ShotRecord{};
    s.kind = n;
    s.active = 1;
    s.width = s.height = 6;
    s.x = s.y = -5000;
    UpdateEnemyShots();
    EXPECT_EQ(s.active == 0, culled.count(static_cast<ShotKind>(n)) == 1) << "kind " << n;
  }
}

TEST(ShotPool, TheUnboundedKindsIgnoreTheMapAndTheHeroine) {
  OpenMap();
  PlaceHeroine(400, 300);
  // A snowflake far below the map falls on.
  SpawnEnemyShot(ShotKind::Snowflake, 1, 400, 5000, 0);
  SpawnEnemyShot(ShotKind::SlashWave, 1, -3000, -3000, 0);
  SpawnEnemyShot(ShotKind::AimingShot, 1, 5000, 300, 0);
  SpawnEnemyShot(ShotKind::SpiralCoinCw, 1, -900, 300, 0);
  for (int n = 0; n < 5; ++n) UpdateEnemyShots();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(enemyShots[i].active, 1) << i;
  EXPECT_DOUBLE_EQ(enemyShots[0].y, 5000 - 3 + 5);
  for (int n = 0; n < 5000; ++n) UpdateEnemyShots();
  EXPECT_EQ(enemyShots[0].active, 1);
  EXPECT_DOUBLE_EQ(enemyShots[0].y, 5000 - 3 + 5005);
}

TEST(ShotPool, StraightMoversEndInTheUpdateThatMakesTheirAge240) {
  for (ShotKind kind : {ShotKind::AimedPellet, ShotKind::HorizontalOrb, ShotKind::RadialPellet, ShotKind::AngledPellet,
                        ShotKind::WaveBlast, ShotKind::BouncingPellet}) {
    OpenMap();
    PlaceHeroine(400, 300);
    ShotRecord& s = enemyShots[0];
    s.kind = static_cast<int>(kind);
    s.active = 1;
    s.width = s.height = 6;
    s.x = 400;
    s.y = 300;
    s.vx = 0.001;
    for (int n = 1; n < 240; ++n) UpdateEnemyShots();
    EXPECT_EQ(s.active, 1) << s.kind;
    EXPECT_EQ(s.age, 239);
    UpdateEnemyShots();
    EXPECT_EQ(s.active, 0) << s.kind;
    EXPECT_EQ(s.age, 240);
  }
}

// A fire pillar makes its successor in its 10th update; where it lands decides when it first moves.
TEST(ShotPool, AChildAfterItsParentIsUpdatedInTheSamePass) {
  for (bool gapBefore : {false, true}) {
    OpenMap();
    PlaceHeroine(400, 300);
    for (int i = 0; i < 5; ++i) SpawnEnemyShot(ShotKind::Snowflake, 1, 400, 100, 0);
    SpawnEnemyShot(ShotKind::FirePillarRight, 1, 400, 200, 0);  // entry 5
    if (gapBefore) enemyShots[0].active = 0;
    for (int n = 0; n < 10; ++n) UpdateEnemyShots();
    const int child = gapBefore ? 0 : 6;
    ASSERT_TRUE(ShotIs(enemyShots[child], ShotKind::FirePillarRight)) << gapBefore;
    EXPECT_DOUBLE_EQ(enemyShots[child].x, 415);
    EXPECT_EQ(enemyShots[child].age, gapBefore ? 0 : 1);
  }
}

// A spike wave's next spike lands in an earlier entry, which last held a 90-pixel fire pillar.
// Until its own first update, in the next frame, it is drawn and can hit as it was made: a spike
// of no height beside its parent, never the pillar's old box.
TEST(ShotPool, AGroundWaveMadeBeforeItsParentNeverShowsAnOldHeight) {
  testing_support::ResetWorld();
  std::vector<std::string> rows(40, std::string(60, ' '));
  rows[20] = std::string(60, '#');  // a floor whose top is at y 320
  testing_support::LoadFixtureMap(rows);
  PlaceHeroine(100, 100);
  SpawnEnemyShot(ShotKind::FirePillarLeft, 1, 400, 200, 0);
  SpawnEnemyShot(ShotKind::SpikeWaveLeft, 1, 400, 300, 0);  // close spikes
  enemyShots[0].active = 0;
  for (int n = 0; n < 3; ++n) UpdateEnemyShots();
  const ShotRecord& parent = enemyShots[1];
  const ShotRecord& spike = enemyShots[0];
  ASSERT_EQ(spike.active, 1);
  ASSERT_TRUE(ShotIs(spike, ShotKind::SpikeWaveLeft));
  EXPECT_EQ(parent.height, 27);
  EXPECT_DOUBLE_EQ(parent.y, 320 - 27);
  EXPECT_DOUBLE_EQ(spike.x, 398);
  EXPECT_DOUBLE_EQ(spike.y, parent.y);
  EXPECT_EQ(spike.age, 0);  // not updated yet
  EXPECT_EQ(spike.width, 9);
  EXPECT_EQ(spike.height, 0);
  UpdateEnemyShots();
  EXPECT_EQ(spike.height, 29);  // its first update stands it up
}

}  // namespace
