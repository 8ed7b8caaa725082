// The walkers on a painted fixture: walls turn them, ledges drop them, landings, the bucket
// enemy's fall and run, the dashing fairy's dash, jump and recovery, and the off-map rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "simulation/enemies.h"
#include "simulation/player.h"
#include "simulation/walking_enemies.h"
#include "state/asset_tables.h"
#include "tests/support/world_harness.h"

namespace {

using namespace testing_support;
using world::enemies;
using world::player;

// 60 columns, 12 rows: a floor at row 11 (its top at y 176) with a pit in columns 15 to 17, and
// a two-tile wall on the floor at column 5.
void Course() {
  ResetWorld();
  std::vector<std::string> rows(12, std::string(60, ' '));
  rows[9][5] = '#';
  rows[10][5] = '#';
  rows[11] = std::string(15, '#') + "   " + std::string(42, '#');
  LoadFixtureMap(rows);
  PlaceHeroine(400, 133);  // standing on the floor, well away
}

EnemyRecord& Put(EnemyKind kind, double x, double y) {
  enemies[0] = BuildEnemyRecord(kind, 0, 0);
  enemies[0].x = x;
  enemies[0].y = y;
  enemies[0].dead = 0;
  enemies[0].active = 1;
  enemyCount = 1;
  return enemies[0];
}

TEST(WalkingEnemies, WalkingFairyTurnsAtTheWallInPlaceThenWalksOffTheLedge) {
  Course();
  PlaceHeroine(200, 133);
  EnemyRecord& e = Put(EnemyKind::WalkingFairy, 100, 136);  // on the floor, walking left
  int frames = 0;
  while (e.vx < 0 && frames < 100) {
    UpdateWalkingFairy(0);
    ++frames;
  }
  // The probe from its centre looks two columns ahead at speed 1 and meets the wall (x 80 to 95)
  // when its centre is at 97.
  EXPECT_DOUBLE_EQ(e.x, 85);
  EXPECT_EQ(frames, 16);  // 15 steps, then the turn without a step
  EXPECT_DOUBLE_EQ(e.y, 136);
  UpdateWalkingFairy(0);
  EXPECT_DOUBLE_EQ(e.x, 86);

  // On to the pit at x 240: it walks off without turning back and falls at 0.2 per frame.
  frames = 0;
  while (e.state == 0 && frames < 300) {
    UpdateWalkingFairy(0);
    ++frames;
  }
  EXPECT_DOUBLE_EQ(e.x + e.width / 2, 240);  // the first centre column over the pit
  EXPECT_DOUBLE_EQ(e.vy, 0.2);
  UpdateWalkingFairy(0);
  EXPECT_DOUBLE_EQ(e.vy, 0.4);
  EXPECT_DOUBLE_EQ(e.vx, 1);
  frames = 0;
  while (e.dead == 0 && frames < 300) {
    UpdateWalkingFairy(0);
    ++frames;
  }
  EXPECT_GT(e.y, 192);  // out of the map's bottom: gone
  EXPECT_LT(frames, 300);
}

TEST(WalkingEnemies, WalkersStrayingTooFarFromHerAreGone) {
  const struct {
    double dx, dy;
    int dead;
  } cases[] = {
      {320, 0, 0}, {320.5, 0, 1}, {-320, 0, 0}, {-320.5, 0, 1},
      {0, 240, 0}, {0, 240.5, 1}, {0, -240, 0}, {0, -240.5, 1},
  };
  for (EnemyKind kind : {EnemyKind::WalkingFairy, EnemyKind::Star})
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << " " << c.dx << "," << c.dy);
      Course();
      EnemyRecord& e = Put(kind, 400, 136 + (kind == EnemyKind::Star ? 20 : 0));
      e.state = 1;
      e.vx = 0;  // holds its place for the test
      player.x = 400 - c.dx;
      player.y = e.y - c.dy;
      if (kind == EnemyKind::Star)
        UpdateStar(0);
      else
        UpdateWalkingFairy(0);
      EXPECT_EQ(e.dead, c.dead);
    }
}

// The map's edges (960 x 192 here), top-left corners, strict: on an edge a walker lives, half a
// pixel beyond it is gone. The star has no test against the map's sides, the bucket enemy tests
// its centre column and how far below her it hangs, the dashing fairy nothing about her. Each
// holds its place for the frame; the heroine stands near enough not to matter, except where a
// row moves her.
TEST(WalkingEnemies, DeathsOffTheMapByKind) {
  using K = EnemyKind;
  const struct {
    const char* what;
    EnemyKind kind;
    double x, y;
    double herX, herY;
    int dead;
  } cases[] = {
      {"left edge", K::WalkingFairy, 0, 100, 100, 100, 0},
      {"past the left edge", K::WalkingFairy, -0.5, 100, 100, 100, 1},
      {"right edge", K::WalkingFairy, 960, 100, 800, 100, 0},
      {"past the right edge", K::WalkingFairy, 960.5, 100, 800, 100, 1},
      {"top edge", K::WalkingFairy, 300, 0, 300, 100, 0},
      {"above the top", K::WalkingFairy, 300, -0.5, 300, 100, 1},
      {"bottom edge", K::WalkingFairy, 300, 192, 300, 100, 0},
      {"below the bottom", K::WalkingFairy, 300, 192.5, 300, 100, 1},
      {"past the left edge", K::Star, -0.5, 100, 100, 100, 0},
      {"past the right edge", K::Star, 960.5, 100, 800, 100, 0},
      {"above the top", K::Star, 300, -0.5, 300, 100, 1},
      {"bottom edge", K::Star, 300, 192, 300, 100, 0},
      {"below the bottom", K::Star, 300, 192.5, 300, 100, 1},
      {"centre on the left edge", K::BucketEnemy, -10, 100, 100, 50, 0},
      {"centre past the left edge", K::BucketEnemy, -10.5, 100, 100, 50, 1},
      {"centre on the right edge", K::BucketEnemy, 950, 100, 800, 50, 0},
      {"centre past the right edge", K::BucketEnemy, 950.5, 100, 800, 50, 1},
      {"above the top", K::BucketEnemy, 300, -0.5, 300, -100, 1},
      {"bottom edge", K::BucketEnemy, 300, 192, 300, 50, 0},
      {"below the bottom", K::BucketEnemy, 300, 192.5, 300, 50, 1},
      {"240 below her", K::BucketEnemy, 300, 140, 300, -100, 0},
      {"more than 240 below her", K::BucketEnemy, 300, 140.5, 300, -100, 1},
      {"far above and beside her", K::BucketEnemy, 300, 10, 900, 190, 0},
      {"left edge", K::DashingFairy, 0, 100, 400, 100, 0},
      {"past the left edge", K::DashingFairy, -0.5, 100, 400, 100, 1},
      {"right edge", K::DashingFairy, 960, 100, 600, 100, 0},
      {"past the right edge", K::DashingFairy, 960.5, 100, 600, 100, 1},
      {"above the top", K::DashingFairy, 300, -0.5, 600, 100, 1},
      {"bottom edge", K::DashingFairy, 300, 192, 600, 100, 0},
      {"below the bottom", K::DashingFairy, 300, 192.5, 600, 100, 1},
      {"a screen away from her", K::DashingFairy, 900, 10, 0, 190, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " " << c.what);
    Course();
    EnemyRecord& e = Put(c.kind, c.x, c.y);
    player.x = c.herX;
    player.y = c.herY;
    e.vx = 0;
    e.vy = -0.2;  // a frame in the air adds 0.2 first: no fall this frame
    switch (c.kind) {
      case K::WalkingFairy:
        e.state = 1;
        UpdateWalkingFairy(0);
        break;
      case K::Star:
        e.state = 1;
        UpdateStar(0);
        break;
      case K::BucketEnemy: UpdateBucketEnemy(0); break;  // hanging: she is not below it
      default:
        e.vy = 0;
        UpdateDashingFairy(0);
        break;  // waiting: she is too far
    }
    EXPECT_DOUBLE_EQ(e.x, c.x);
    EXPECT_DOUBLE_EQ(e.y, c.y);
    EXPECT_EQ(e.dead, c.dead);
  }
}

TEST(WalkingEnemies, StarWalksOnTheFloorUntilItsFirstFallThenHopsAtEveryLanding) {
  Course();
  PlaceHeroine(100, 133);  // to its left
  EnemyRecord& e = Put(EnemyKind::Star, 300, 156);
  UpdateStar(0);
  EXPECT_DOUBLE_EQ(e.vx, -1.0);  // chosen toward her, replacing the built -1.5
  for (int f = 0; f < 10; ++f) UpdateStar(0);
  EXPECT_DOUBLE_EQ(e.y, 156);
  EXPECT_EQ(CountSound(sound::kLand), 0);
  // Dropped in the air over the floor, well clear of the pit: the first landing starts the hops.
  Course();
  PlaceHeroine(300, 133);
  EnemyRecord& s = Put(EnemyKind::Star, 500, 100);
  int frames = 0;
  while (CountSound(sound::kLand) == 0 && frames < 200) {
    UpdateStar(0);
    ++frames;
  }
  EXPECT_DOUBLE_EQ(s.vy, -5.0);
  EXPECT_DOUBLE_EQ(s.y + s.height, 176);  // dropped onto the floor's top
  const double landed = s.y;
  UpdateStar(0);
  EXPECT_LT(s.y, landed);  // the hop has begun
  frames = 0;
  while (CountSound(sound::kLand) < 3 && frames < 400) {
    UpdateStar(0);
    ++frames;
  }
  EXPECT_EQ(CountSound(sound::kLand), 3);
  EXPECT_DOUBLE_EQ(s.vx, -1.0);  // only walls turn it
}

TEST(WalkingEnemies, BucketLetsGoOnlyWhenSheIsBelowAndClose) {
  // Laid out by hand, so that each note stays beside its case.
  // clang-format off
  const struct {
    double heroineCentreX, heroineTopBelow;
    int state;
  } cases[] = {
      {310 + 89, 1, 1},  // within 90, lower
      {310 + 90, 1, 0},  // 90 px: stays
      {310 - 89.5, 1, 1},
      {310, 0, 0},       // level tops: stays however close
      {310, -50, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.heroineCentreX << " " << c.heroineTopBelow);
    Course();
    EnemyRecord& e = Put(EnemyKind::BucketEnemy, 300, 20);  // centre x 310
    player.x = c.heroineCentreX - 8;
    player.y = 20 + c.heroineTopBelow;
    UpdateBucketEnemy(0);
    EXPECT_EQ(e.state, c.state);
  }
}

TEST(WalkingEnemies, BucketFallsLandsLoudStandsUpAndRuns) {
  Course();
  EnemyRecord& e = Put(EnemyKind::BucketEnemy, 500, 20);  // centre 510
  player.x = 502;                                         // her centre level with its own
  player.y = 133;
  int frames = 0;
  while (e.state == 1 || frames == 0) {
    UpdateBucketEnemy(0);
    if (++frames > 200) break;
  }
  ASSERT_EQ(e.state, 2);
  EXPECT_EQ(CountSound(sound::kLand), 2);  // two voices in the landing frame
  EXPECT_DOUBLE_EQ(e.vy, 0);
  const double bottom = e.y + e.height;
  // The landing frame counted the first of the 20 frames of standing up.
  for (int f = 2; f < 20; ++f) UpdateBucketEnemy(0);
  EXPECT_EQ(e.state, 2);
  EXPECT_EQ(e.height, 30);
  UpdateBucketEnemy(0);
  EXPECT_EQ(e.state, 3);  // level with her: runs left
  EXPECT_EQ(e.height, 46);
  EXPECT_DOUBLE_EQ(e.y + e.height, bottom);
  // 0.1 at standing up, 0.1 a frame after, up to 4 and never beyond.
  double v = 0;
  v -= 0.1;
  v -= 0.1;
  EXPECT_DOUBLE_EQ(e.vx, v);
  for (int f = 0; f < 60; ++f) {
    UpdateBucketEnemy(0);
    if (std::fabs(v) < 4) v -= 0.1;
  }
  EXPECT_DOUBLE_EQ(e.vx, v);
  EXPECT_DOUBLE_EQ(std::fabs(v), 4.000000000000002);
  EXPECT_EQ(CountSound(sound::kJump), 3);  // at the 10th step of each 20-frame stride
}

TEST(WalkingEnemies, BucketHittingTheWallBelowFullSpeedComesBack) {
  Course();
  EnemyRecord& e = Put(EnemyKind::BucketEnemy, 110, 140);
  e.state = 3;
  e.height = 46;
  e.y = 176 - 46;
  e.vx = -1.0;
  double minX = e.x;
  bool turned = false;
  for (int f = 0; f < 200; ++f) {
    UpdateBucketEnemy(0);
    minX = std::min(minX, e.x);
    turned = turned || e.vx > 0;
  }
  EXPECT_TRUE(turned);
  EXPECT_GE(minX + e.width / 2, 96);  // never through the wall
  EXPECT_LT(e.vx, 0);                 // pulled left again
  EXPECT_EQ(e.dead, 0);
}

TEST(WalkingEnemies, DashingFairyWakesWhenHitDashesJumpsAndRecovers) {
  Course();
  player.x = 900;  // 500 px to its right
  EnemyRecord& e = Put(EnemyKind::DashingFairy, 385, 136);
  UpdateDashingFairy(0);
  EXPECT_EQ(e.state, 0);
  e.hurt = 1;
  UpdateDashingFairy(0);
  EXPECT_EQ(e.state, 1);
  e.hurt = 0;
  UpdateDashingFairy(0);
  EXPECT_DOUBLE_EQ(e.vx, 3);
  EXPECT_DOUBLE_EQ(e.x, 385);  // the first dash frame only turns it
  int dashFrames = 1;
  while (e.state == 1 && dashFrames < 200) {
    UpdateDashingFairy(0);
    ++dashFrames;
  }
  EXPECT_EQ(dashFrames, 101);  // far from her all along: the dash ends after 101 frames
  EXPECT_DOUBLE_EQ(e.x, 385 + 3 * 100);
  UpdateDashingFairy(0);
  EXPECT_DOUBLE_EQ(e.vy, -7 + 0.4);
  ClearSoundLog();
  int air = 1;
  while (e.state == 2 && air < 400) {
    UpdateDashingFairy(0);
    ++air;
  }
  EXPECT_EQ(SoundLog(), (std::vector<int>{sound::kImpact, sound::kBlast}));
  EXPECT_DOUBLE_EQ(e.y + e.height, 176);
  EXPECT_EQ(e.state, 3);
  for (int f = 1; f < 60; ++f) UpdateDashingFairy(0);
  EXPECT_EQ(e.state, 3);
  UpdateDashingFairy(0);
  EXPECT_EQ(e.state, 0);
}

TEST(WalkingEnemies, DashingFairyStopsAtAWallAndEndsItsDashNearHer) {
  Course();
  player.x = 0;  // far to its left, beyond the wall
  EnemyRecord& e = Put(EnemyKind::DashingFairy, 150, 136);
  e.state = 1;
  for (int f = 0; f < 101; ++f) UpdateDashingFairy(0);
  EXPECT_EQ(e.state, 2);
  EXPECT_DOUBLE_EQ(e.x, 99);  // at speed 3 its leading edge sees the wall (x 80 to 95) from x 99

  Course();
  player.x = 300;
  EnemyRecord& near = Put(EnemyKind::DashingFairy, 410, 136);  // centres 117 apart
  near.state = 1;
  int frames = 0;
  while (near.state == 1 && frames < 200) {
    UpdateDashingFairy(0);
    ++frames;
  }
  EXPECT_EQ(frames, 8);  // frame 1 turns it; frame 8 begins 99 px from her
}

}  // namespace
