// The enemy shot kinds: motion, children, sounds and the update in which each one ends.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "simulation/enemy_shots.h"
#include "simulation/player.h"
#include "simulation/shot_kinds.h"
#include "simulation/stage_map.h"
#include "state/asset_tables.h"
#include "state/run_values.h"
#include "tests/support/world_harness.h"

namespace {

using testing_support::CountSound;
using testing_support::kNoKey;
using testing_support::PlaceHeroineOnFloor;

constexpr int kFloorTop = 240;
constexpr int kTagDamage = 77;  // marks the shot under test; every child does 1

// 60x20 tiles (960x320 pixels), a solid floor from pixel row 240 down; pit columns are left open
// all the way down.
void FloorMap(int pitFrom = -1, int pitTo = -1) {
  testing_support::ResetWorld();
  std::vector<std::string> rows(20, std::string(60, ' '));
  for (int r = 15; r < 20; ++r)
    for (int c = 0; c < 60; ++c) rows[r][c] = c >= pitFrom && c <= pitTo ? ' ' : '#';
  testing_support::LoadFixtureMap(rows);
  PlaceHeroineOnFloor(480, kFloorTop);
}

// Updates until the tagged shot in entry i is gone; the number of the update that freed it.
int UpdatesUntilGone(int i, int limit) {
  for (int n = 1; n <= limit; ++n) {
    UpdateEnemyShots();
    if (enemyShots[i].active != 1 || enemyShots[i].damage != kTagDamage) return n;
  }
  return -1;
}

std::vector<const ShotRecord*> ActiveOfKind(ShotKind kind) {
  std::vector<const ShotRecord*> found;
  for (const ShotRecord& s : enemyShots)
    if (s.active == 1 && ShotIs(s, kind)) found.push_back(&s);
  return found;
}

TEST(ShotKinds, EachKindEndsInItsOwnUpdate) {
  struct Case {
    ShotKind kind;
    double p;
    int lastUpdate;
  };
  const Case cases[] = {
      {ShotKind::IceWaveLeft, 0, 70},    {ShotKind::IceWaveRight, 0, 70},    {ShotKind::TrailBeam, 0.3, 25},
      {ShotKind::SpikeWaveLeft, 0, 30},  {ShotKind::SpikeWaveRight, 0, 30},  {ShotKind::SpikeWaveLeft, 1, 15},
      {ShotKind::SpikeWaveRight, 1, 15}, {ShotKind::DelayedBeam, 0, 90},     {ShotKind::BeamSegment, 0, 16},
      {ShotKind::BurstSeed, 1, 21},      {ShotKind::SlashWave, 0, 11},       {ShotKind::FullWidthBeam, 0, 11},
      {ShotKind::FullWidthWave, 0, 16},  {ShotKind::SpiralCoinCcw, 0, 3601}, {ShotKind::SpiralCoinCw, 0, 3601},
      {ShotKind::HomingMissile, 0, 600}, {ShotKind::FirePillarLeft, 0, 30},  {ShotKind::FirePillarRight, 0, 30},
      {ShotKind::ScatterShot, 0.2, 21},  {ShotKind::AimingShot, 0, 240},
  };
  for (const Case& c : cases) {
    FloorMap();
    SpawnEnemyShot(c.kind, kTagDamage, 480, 150, c.p);
    EXPECT_EQ(UpdatesUntilGone(0, 4000), c.lastUpdate) << "kind " << static_cast<int>(c.kind) << " p " << c.p;
  }
}

TEST(ShotKinds, IcePillarsStandOnTheFloorShrinkingAndStepFivePixels) {
  FloorMap();
  SpawnEnemyShot(ShotKind::IceWaveLeft, 1, 480, 100, 0);
  const ShotRecord& s = enemyShots[0];
  const struct { int update, height; } heights[] = {{1, 59}, {8, 53}, {35, 30}, {69, 0}};
  int done = 0;
  for (const auto& h : heights) {
    for (; done < h.update; ++done) UpdateEnemyShots();
    EXPECT_EQ(s.height, h.height) << h.update;
    EXPECT_DOUBLE_EQ(s.y + s.height, kFloorTop) << h.update;
  }
  // The next pillar came in the 8th update, 5 pixels on, and the wave went on from there.
  std::vector<double> xs;
  for (const ShotRecord* p : ActiveOfKind(ShotKind::IceWaveLeft)) xs.push_back(p->x);
  ASSERT_GE(xs.size(), 8u);
  for (std::size_t k = 0; k < xs.size(); ++k) EXPECT_DOUBLE_EQ(xs[k], 480 - 5.0 * k);
  UpdateEnemyShots();
  EXPECT_EQ(s.active, 0);
}

TEST(ShotKinds, GroundWavesStopAtTheMapMargin) {
  struct Case {
    ShotKind kind;
    double x, p;
    double heroineX;
    double childX;  // NAN: no child
  };
  // The map is 960 wide; the ice spacing is 5, the spikes' 2 (mode 0) or 6 (mode 1).
  const Case cases[] = {
      {ShotKind::IceWaveLeft, 5, 0, 100, NAN},      {ShotKind::IceWaveLeft, 5.5, 0, 100, 0.5},
      {ShotKind::IceWaveRight, 935, 0, 800, NAN},   {ShotKind::IceWaveRight, 934.5, 0, 800, 939.5},
      {ShotKind::SpikeWaveLeft, 2, 0, 100, NAN},    {ShotKind::SpikeWaveLeft, 2.5, 0, 100, 0.5},
      {ShotKind::SpikeWaveLeft, 6, 1, 100, NAN},    {ShotKind::SpikeWaveLeft, 6.5, 1, 100, 0.5},
      {ShotKind::SpikeWaveRight, 949, 0, 800, NAN}, {ShotKind::SpikeWaveRight, 948.5, 0, 800, 950.5},
      {ShotKind::SpikeWaveRight, 945, 1, 800, NAN}, {ShotKind::SpikeWaveRight, 944.5, 1, 800, 950.5},
  };
  for (const Case& c : cases) {
    FloorMap();
    PlaceHeroineOnFloor(c.heroineX, kFloorTop);
    // The shot under test sits after a gap, so its child lands in entry 0 and is not moved yet.
    SpawnEnemyShot(ShotKind::Snowflake, 1, 480, 5000, 0);
    SpawnEnemyShot(c.kind, 1, c.x, 100, c.p);
    enemyShots[0].active = 0;
    const bool ice = ShotIs(enemyShots[1], ShotKind::IceWaveLeft) || ShotIs(enemyShots[1], ShotKind::IceWaveRight);
    for (int n = 0; n < (ice ? 8 : 3); ++n) UpdateEnemyShots();
    const std::string what = "kind " + std::to_string(static_cast<int>(c.kind)) + " x " + std::to_string(c.x);
    if (std::isnan(c.childX)) {
      EXPECT_EQ(enemyShots[0].active, 0) << what;
    } else {
      ASSERT_EQ(enemyShots[0].active, 1) << what;
      EXPECT_EQ(enemyShots[0].kind, enemyShots[1].kind) << what;
      EXPECT_DOUBLE_EQ(enemyShots[0].x, c.childX) << what;
      EXPECT_DOUBLE_EQ(enemyShots[0].y, enemyShots[1].y) << what;  // the parent's top, not yet dropped
      EXPECT_EQ(enemyShots[0].angle, c.p) << what;
      EXPECT_EQ(enemyShots[0].height, 0) << what;
    }
  }
}

TEST(ShotKinds, SpikeHeightsByMode) {
  struct Case {
    double mode;
    int update, height;
  };
  const Case cases[] = {{0, 1, 29}, {0, 29, 1}, {1, 1, 18}, {1, 7, 10}, {1, 14, 1}};
  for (const Case& c : cases) {
    FloorMap();
    SpawnEnemyShot(ShotKind::SpikeWaveRight, 1, 480, 150, c.mode);
    for (int n = 0; n < c.update; ++n) UpdateEnemyShots();
    EXPECT_EQ(enemyShots[0].height, c.height) << c.mode << " " << c.update;
    EXPECT_DOUBLE_EQ(enemyShots[0].y + enemyShots[0].height, kFloorTop);
  }
}

// With no floor down to the map's bottom there is nothing to stand on: the piece goes, and the
// wave ends at the pit.
TEST(ShotKinds, AGroundWaveEndsAtAPit) {
  FloorMap(30, 32);  // pixel columns 480..527 open to the bottom
  PlaceHeroineOnFloor(560, kFloorTop);
  SpawnEnemyShot(ShotKind::IceWaveLeft, 1, 560, 100, 0);
  SpawnEnemyShot(ShotKind::SpikeWaveLeft, 1, 485, 100, 1);  // its centre column is in the pit
  UpdateEnemyShots();
  EXPECT_EQ(enemyShots[1].active, 0);
  double leftmost = 1e9;
  for (int n = 0; n < 300; ++n) {
    UpdateEnemyShots();
    for (const ShotRecord* p : ActiveOfKind(ShotKind::IceWaveLeft)) {
      leftmost = std::min(leftmost, p->x);
      EXPECT_DOUBLE_EQ(p->y + p->height, kFloorTop);
    }
  }
  EXPECT_GT(leftmost, 480 - 10);  // no pillar stands on the far side
  EXPECT_TRUE(ActiveOfKind(ShotKind::IceWaveLeft).empty());
}

TEST(ShotKinds, BurstSeedBurstsIntoThreeFragmentsAThirdOfATurnApart) {
  for (unsigned seed = 1; seed <= 10; ++seed) {
    FloorMap();
    testing_support::ResetWorld(seed);
    FloorMap();
    for (int i = 0; i < 3; ++i) SpawnEnemyShot(ShotKind::Snowflake, 1, 480, 5000, 0);
    SpawnEnemyShot(ShotKind::BurstSeed, 1, 480, 150, 1.5);  // entry 3
    ShotRecord& s = enemyShots[3];
    for (int n = 0; n < 20; ++n) UpdateEnemyShots();
    for (int i = 0; i < 3; ++i) enemyShots[i].active = 0;  // the fragments land before the seed
    const double cx = s.x + s.vx + 6;
    const double cy = s.y + s.vy + 6;
    UpdateEnemyShots();
    EXPECT_EQ(s.active, 0);
    const double a = enemyShots[0].angle;
    const double degrees = a * 180 / 3.14159265;
    EXPECT_GE(degrees, -1e-9);
    EXPECT_LE(degrees, 120 + 1e-9);
    EXPECT_NEAR(degrees, std::round(degrees), 1e-9);
    EXPECT_DOUBLE_EQ(enemyShots[1].angle, a + 2.0943951);
    EXPECT_DOUBLE_EQ(enemyShots[2].angle, a - 2.0943951);
    for (int i = 0; i < 3; ++i) {
      const ShotRecord& f = enemyShots[i];
      EXPECT_TRUE(ShotIs(f, ShotKind::SeedFragment));
      EXPECT_EQ(f.active, 1);
      EXPECT_EQ(f.age, 0);
      EXPECT_EQ(f.damage, 1);
      EXPECT_EQ(f.width, 2);
      EXPECT_DOUBLE_EQ(f.x, cx - 1);
      EXPECT_DOUBLE_EQ(f.y, cy - 1);
      EXPECT_NEAR(f.vx, 3 * std::cos(f.angle), 1e-12);
      EXPECT_NEAR(f.vy, 3 * std::sin(f.angle), 1e-12);
    }
    EXPECT_EQ(ActiveOfKind(ShotKind::SeedFragment).size(), 3u);
  }
}

TEST(ShotKinds, LobbedShotsMoveBeforeGravity) {
  FloorMap();
  SpawnEnemyShot(ShotKind::SeedFragment, 1, 480, 100, 0);  // vx 3, vy 0
  UpdateEnemyShots();
  EXPECT_DOUBLE_EQ(enemyShots[0].y, 99);
  EXPECT_DOUBLE_EQ(enemyShots[0].vy, 0.15);
  UpdateEnemyShots();
  EXPECT_DOUBLE_EQ(enemyShots[0].y, 99.15);
  EXPECT_DOUBLE_EQ(enemyShots[0].x, 485);
}

// Angles in degrees: a quarter turn puts a counter-clockwise coin right of the centre, a
// clockwise one left of it; the radius grows 1.5 a frame and in a boss rush comes back.
TEST(ShotKinds, SpiralCoinsTurnByDegrees) {
  struct Case {
    ShotKind kind;
    int bossRush;
    int updates;
    double x, y, radius;  // top-left corner relative to the centre
  };
  const Case cases[] = {
      {ShotKind::SpiralCoinCcw, 0, 45, 67.5, 0, 67.5}, {ShotKind::SpiralCoinCw, 0, 45, -67.5, 0, 67.5},
      {ShotKind::SpiralCoinCcw, 0, 90, 0, -135, 135},  {ShotKind::SpiralCoinCcw, 1, 181, NAN, NAN, 271.5},
      {ShotKind::SpiralCoinCcw, 1, 362, 0, 0, 0},      {ShotKind::SpiralCoinCcw, 0, 362, NAN, NAN, 543},
      {ShotKind::SpiralCoinCw, 1, 400, NAN, NAN, -57},
  };
  for (const Case& c : cases) {
    FloorMap();
    bossRushMode = c.bossRush;
    SpawnEnemyShot(c.kind, 1, 480, 150, 0);
    for (int n = 0; n < c.updates; ++n) UpdateEnemyShots();
    const ShotRecord& s = enemyShots[0];
    const std::string what = std::to_string(static_cast<int>(c.kind)) + " rush " + std::to_string(c.bossRush) +
                             " after " + std::to_string(c.updates);
    EXPECT_EQ(s.active, 1) << what;
    EXPECT_DOUBLE_EQ(s.angle, (ShotIs(s, ShotKind::SpiralCoinCcw) ? 2.0 : -2.0) * c.updates) << what;
    EXPECT_DOUBLE_EQ(s.radius, c.radius) << what;
    EXPECT_EQ(s.vx, 480) << what;
    EXPECT_EQ(s.vy, 150) << what;
    if (!std::isnan(c.x)) {
      EXPECT_NEAR(s.x - 480, c.x, 1e-4) << what;
      EXPECT_NEAR(s.y - 150, c.y, 1e-4) << what;
    }
  }
  bossRushMode = 0;
}

TEST(ShotKinds, TheTurnRuleTakesTheShorterArc) {
  const double r = 0.02;
  struct Case {
    double angle, bearing, expected;
  };
  const Case cases[] = {
      {1.0, 0.5, 1.0 - r},                  // bearing below: turn down
      {0.5, 1.0, 0.5 + r},                  // above: turn up
      {1.0, 1.0, 1.0 + r},                  // on it: the rule turns up all the same
      {3.0, -0.5, 3.0 + r},                 // the shorter way runs through +pi
      {3.13, -0.2, 3.13 + r - 6.2831853},   // ... and wraps round
      {-3.0, 0.5, -3.0 - r},                // through -pi
      {-3.13, 0.2, -3.13 - r + 6.2831853},  // ... and wraps round
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(TurnToward(c.angle, c.bearing, r), c.expected) << c.angle << " " << c.bearing;
}

TEST(ShotKinds, ATrailGrowsASegmentTurnedTowardTheHeroine) {
  FloorMap();
  SpawnEnemyShot(ShotKind::TrailBeam, 1, 400, 100, 0);  // she is below and to the right
  UpdateEnemyShots();
  EXPECT_EQ(enemyShots[1].active, 0);
  UpdateEnemyShots();
  const ShotRecord& child = enemyShots[1];
  ASSERT_TRUE(ShotIs(child, ShotKind::TrailBeam));
  EXPECT_DOUBLE_EQ(enemyShots[0].angle, 0.02);
  EXPECT_DOUBLE_EQ(child.angle, 0.02);
  EXPECT_DOUBLE_EQ(child.x, 400 + 3 * std::cos(0.02));
  EXPECT_DOUBLE_EQ(child.y, 100 + 3 * std::sin(0.02));
  EXPECT_EQ(child.vx, 0);
  EXPECT_DOUBLE_EQ(enemyShots[0].x, 400);  // segments never move
}

// A trail or beam link grows its next link only where that point lies strictly inside the map
// (960 x 320 here): on an edge, nothing. Angles whose steps are exact put the point on the edge.
TEST(ShotKinds, ALinkGrowsOnlyStrictlyInsideTheMap) {
  const double pi = std::numbers::pi;
  const struct {
    const char* what;
    ShotKind kind;
    double x, y, angle;
    double herX, herY;
    bool grows;
  } cases[] = {
      // The trail turns 0.02 toward her, who is up and to the left: to angle 0, a step of 3.
      {"trail to the right edge", ShotKind::TrailBeam, 957, 200, 0.02, 900, 100, false},
      {"trail short of the right edge", ShotKind::TrailBeam, 956.5, 200, 0.02, 900, 100, true},
      {"beam to the right edge", ShotKind::BeamSegment, 954, 200, 0, 900, 100, false},
      {"beam short of the right edge", ShotKind::BeamSegment, 953.5, 200, 0, 900, 100, true},
      {"beam to the left edge", ShotKind::BeamSegment, 6, 200, pi, 100, 100, false},
      {"beam short of the left edge", ShotKind::BeamSegment, 6.5, 200, pi, 100, 100, true},
      {"beam to the bottom edge", ShotKind::BeamSegment, 300, 314, pi / 2, 300, 197, false},
      {"beam short of the bottom edge", ShotKind::BeamSegment, 300, 313.5, pi / 2, 300, 197, true},
      {"beam to the top edge", ShotKind::BeamSegment, 300, 6, -pi / 2, 300, 100, false},
      {"beam short of the top edge", ShotKind::BeamSegment, 300, 6.5, -pi / 2, 300, 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FloorMap();
    testing_support::PlaceHeroine(c.herX, c.herY);
    SpawnEnemyShot(c.kind, 1, c.x, c.y, c.angle);
    UpdateEnemyShots();
    UpdateEnemyShots();  // a trail grows at age 2, a beam link in its second update
    EXPECT_EQ(ActiveOfKind(c.kind).size(), c.grows ? 2u : 1u);
  }
}

TEST(ShotKinds, ADelayedBeamFiresAStraightChainAtTheHeroine) {
  FloorMap();
  SpawnEnemyShot(ShotKind::DelayedBeam, 1, 300, 100, 0);
  for (int n = 0; n < 89; ++n) UpdateEnemyShots();
  EXPECT_EQ(CountSound(sound::kBeam), 0);
  UpdateEnemyShots();
  EXPECT_EQ(CountSound(sound::kBeam), 1);
  EXPECT_EQ(enemyShots[0].active, 0);
  const double t = std::atan2(218 - 107.0, 488 - 307.0);  // her centre (488, 218) from (307, 107)
  EXPECT_DOUBLE_EQ(enemyShots[0].angle, t);
  const ShotRecord& first = enemyShots[1];
  ASSERT_TRUE(ShotIs(first, ShotKind::BeamSegment));
  EXPECT_DOUBLE_EQ(first.x, 300 + 7 * std::cos(t));
  EXPECT_DOUBLE_EQ(first.y, 100 + 7 * std::sin(t));
  // The chain runs on 6 pixels a link along the bearing until it would leave the map.
  for (int n = 0; n < 15; ++n) UpdateEnemyShots();
  std::vector<const ShotRecord*> links = ActiveOfKind(ShotKind::BeamSegment);
  ASSERT_GE(links.size(), 10u);
  for (const ShotRecord* link : links) {
    const double along = (link->x - first.x) * std::cos(t) + (link->y - first.y) * std::sin(t);
    const double across = -(link->x - first.x) * std::sin(t) + (link->y - first.y) * std::cos(t);
    EXPECT_NEAR(across, 0, 1e-9);
    EXPECT_NEAR(along / 6, std::round(along / 6), 1e-9);
    EXPECT_TRUE(StrictlyInsideMap(link->x, link->y));
  }
  for (int n = 0; n < 200; ++n) UpdateEnemyShots();
  EXPECT_TRUE(ActiveOfKind(ShotKind::BeamSegment).empty());
}

TEST(ShotKinds, ABeamFiredOutOfTheMapIsSilentAndLeavesNothing) {
  FloorMap();
  testing_support::PlaceHeroine(-100, 80);  // left of the charge at the map's left edge
  SpawnEnemyShot(ShotKind::DelayedBeam, 1, 0, 100, 0);
  for (int n = 0; n < 90; ++n) UpdateEnemyShots();
  EXPECT_EQ(CountSound(sound::kBeam), 0);
  for (const ShotRecord& s : enemyShots) EXPECT_EQ(s.active, 0);
}

TEST(ShotKinds, AFireBallLandsAsAPillarThatMarches) {
  FloorMap();
  SpawnEnemyShot(ShotKind::FireBallLeft, 1, 480, 150, 0);
  const ShotRecord& ball = enemyShots[0];
  int n = 0;
  while (ball.active == 1 && n < 200) UpdateEnemyShots(), ++n;
  ASSERT_EQ(ball.active, 0);
  EXPECT_EQ(CountSound(sound::kAttack), 1);
  const ShotRecord& pillar = enemyShots[1];
  ASSERT_TRUE(ShotIs(pillar, ShotKind::FirePillarLeft));
  EXPECT_DOUBLE_EQ(pillar.x, ball.x);
  EXPECT_DOUBLE_EQ(pillar.y + pillar.height, ball.y + ball.height);
  // The extra step after the landing: n + 1 steps of the ball's velocity.
  EXPECT_DOUBLE_EQ(ball.x, 470 - 2.0 * (n + 1));
  EXPECT_GE(ball.y + ball.height, kFloorTop - 2);
  // Ten updates later the next pillar stands 15 pixels left at the same height, with a sound.
  const double x0 = pillar.x;
  const double y0 = pillar.y;
  for (int k = 0; k < 10; ++k) UpdateEnemyShots();
  EXPECT_EQ(CountSound(sound::kAttack), 2);
  EXPECT_EQ(ActiveOfKind(ShotKind::FirePillarLeft).size(), 2u);
  const ShotRecord& next = enemyShots[0];  // the ball's entry, free again
  ASSERT_TRUE(ShotIs(next, ShotKind::FirePillarLeft));
  EXPECT_DOUBLE_EQ(next.x, x0 - 15);
  EXPECT_DOUBLE_EQ(next.y, y0);
}

TEST(ShotKinds, AFireBallWithoutFloorFliesOn) {
  FloorMap(0, 59);  // no floor anywhere
  SpawnEnemyShot(ShotKind::FireBallRight, 1, 480, 150, 0);
  for (int n = 0; n < 40; ++n) UpdateEnemyShots();
  EXPECT_DOUBLE_EQ(enemyShots[0].x, 470 + 80);
  EXPECT_DOUBLE_EQ(enemyShots[0].y, 140 + 60);
  EXPECT_EQ(CountSound(sound::kAttack), 0);
  for (int n = 0; n < 200; ++n) UpdateEnemyShots();
  EXPECT_EQ(enemyShots[0].active, 0);  // culled below the map
  EXPECT_TRUE(ActiveOfKind(ShotKind::FirePillarRight).empty());
}

TEST(ShotKinds, APillarChainGoesOnePillarPastTheMapEdge) {
  FloorMap();
  PlaceHeroineOnFloor(800, kFloorTop);
  SpawnEnemyShot(ShotKind::FirePillarRight, 1, 950, 150, 0);
  for (int n = 0; n < 10; ++n) UpdateEnemyShots();
  EXPECT_EQ(CountSound(sound::kAttack), 1);
  EXPECT_EQ(enemyShots[1].active, 0);  // made at x 965 and culled in its first update
  EXPECT_DOUBLE_EQ(enemyShots[1].x, 965);
}

TEST(ShotKinds, ABouncingPelletTurnsBackOffAWallUnlessAFloorTouchesToo) {
  for (bool floorToo : {false, true}) {
    FloorMap();
    for (int y = 0; y < kFloorTop; ++y) SetGridCell(560, y, CellKind::Solid);
    if (floorToo)
      for (int x = 400; x < 560; ++x) SetGridCell(x, 101, CellKind::Platform);
    SpawnEnemyShot(ShotKind::BouncingPellet, 1, 503, 103, 0);  // top-left (500, 100), vx 4
    const ShotRecord& s = enemyShots[0];
    for (int n = 0; n < 30; ++n) UpdateEnemyShots();
    if (floorToo) {
      EXPECT_DOUBLE_EQ(s.vx, 4);
      EXPECT_DOUBLE_EQ(s.x, 620);  // walls do not stop it
      EXPECT_EQ(s.angle, 0);
    } else {
      EXPECT_DOUBLE_EQ(s.vx, -4);
      EXPECT_DOUBLE_EQ(s.angle, std::atan2(0.0, -4.0));
      EXPECT_LT(s.x, 560);
    }
  }
}

TEST(ShotKinds, AScatterShotBecomesAnAimingShotThatAimsOnce) {
  FloorMap();
  SpawnEnemyShot(ShotKind::ScatterShot, 1, 403, 103, 0);  // top-left (400, 100), vx 4
  for (int n = 0; n < 20; ++n) UpdateEnemyShots();
  EXPECT_EQ(CountSound(sound::kKill), 0);
  UpdateEnemyShots();
  EXPECT_EQ(CountSound(sound::kKill), 1);
  EXPECT_EQ(enemyShots[0].active, 0);
  const ShotRecord& aiming = enemyShots[1];
  ASSERT_TRUE(ShotIs(aiming, ShotKind::AimingShot));
  EXPECT_DOUBLE_EQ(aiming.x, 484);  // centred where the scatter shot's box was after its 21st move
  EXPECT_DOUBLE_EQ(aiming.y, 100);
  EXPECT_EQ(aiming.age, 1);                         // it lies after its parent, so it was updated in the same pass
  for (int n = 0; n < 44; ++n) UpdateEnemyShots();  // its 45th update: aims, does not move
  EXPECT_DOUBLE_EQ(aiming.x, 484);
  const double dx = 488 - 487.0;
  const double dy = 218 - 103.0;
  EXPECT_NEAR(aiming.vx, dx * 5 / std::hypot(dx, dy), 1e-12);
  EXPECT_NEAR(aiming.vy, dy * 5 / std::hypot(dx, dy), 1e-12);
  // She steps away; it flies on to where she was.
  PlaceHeroineOnFloor(300, kFloorTop);
  UpdateEnemyShots();
  EXPECT_NEAR(aiming.x, 484 + dx * 5 / std::hypot(dx, dy), 1e-12);
}

TEST(ShotKinds, AHomingMissileTurnsSlowlyTowardHer) {
  FloorMap();
  SpawnEnemyShot(ShotKind::HomingMissile, 1, 300, 100, 0);  // she lies below and to the right
  UpdateEnemyShots();
  const ShotRecord& s = enemyShots[0];
  EXPECT_DOUBLE_EQ(s.angle, 0.015);
  EXPECT_DOUBLE_EQ(s.x, 299 + 1.5 * std::cos(0.015));
  EXPECT_DOUBLE_EQ(s.y, 99 + 1.5 * std::sin(0.015));
}

TEST(ShotKinds, TimeStopFreezesEveryShot) {
  FloorMap();
  world::player.timeGauge = 9000;
  SpawnEnemyShot(ShotKind::AngledPellet, 1, 400, 100, 0.5);
  SpawnEnemyShot(ShotKind::FirePillarRight, 1, 300, 150, 0);
  SpawnEnemyShot(ShotKind::SpiralCoinCcw, 1, 600, 100, 0);
  testing_support::StepWorld(testing_support::kNoKey, 5);
  std::vector<ShotRecord> before(enemyShots, enemyShots + 3);
  world::player.timeStopActive = 1;
  testing_support::StepWorld(testing_support::kNoKey, 20);
  ASSERT_EQ(world::player.timeStopActive, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(enemyShots[i].age, before[i].age) << i;
    EXPECT_EQ(enemyShots[i].x, before[i].x) << i;
    EXPECT_EQ(enemyShots[i].y, before[i].y) << i;
    EXPECT_EQ(enemyShots[i].radius, before[i].radius) << i;
  }
  EXPECT_EQ(enemyShots[3].active, 0);  // the pillar made nothing
  EXPECT_EQ(CountSound(sound::kAttack), 0);
  world::player.timeStopActive = 0;
  testing_support::StepWorld(testing_support::kNoKey, 1);
  EXPECT_EQ(enemyShots[0].age, before[0].age + 1);
  EXPECT_DOUBLE_EQ(enemyShots[0].x, before[0].x + 4 * std::cos(0.5));
}

}  // namespace

namespace {

// Shots move in every phase, but only touch the heroine while the stage is being played, time
// stop or not.
TEST(ShotKinds, ShotsHurtTheHeroineOnlyWhilePlaying) {
  struct Case {
    StagePhase phase;
    int timeStop;
    bool hurts;
  };
  const Case cases[] = {{StagePhase::Intro, 0, false},       {StagePhase::Playing, 0, true},
                        {StagePhase::Playing, 1, true},      {StagePhase::Dying, 0, false},
                        {StagePhase::Cleared, 0, false},     {StagePhase::BossEntrance, 0, false},
                        {StagePhase::BossDefeated, 0, false}};
  for (const Case& c : cases) {
    FloorMap();
    world::player.timeGauge = 9000;
    world::player.timeStopActive = c.timeStop;
    SetPhase(c.phase);
    SpawnEnemyShot(ShotKind::SlashWave, 2, 450, 190, 0);  // covers her from (480, 197)
    testing_support::StepWorld(kNoKey);
    const std::string what =
        "phase " + std::to_string(static_cast<int>(c.phase)) + " stop " + std::to_string(c.timeStop);
    EXPECT_EQ(world::player.hp, c.hurts ? 6 : 8) << what;
    EXPECT_EQ(enemyShots[0].age, c.timeStop ? 0 : 1) << what;
  }
}

}  // namespace
