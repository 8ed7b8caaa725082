// The flying and standing enemies on small fixtures: each kind's state machine frame by frame,
// the shots and effects they make and when, the bobs, and the windmills at the map's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "simulation/effects.h"
#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"
#include "simulation/ordinary_enemies.h"
#include "simulation/player.h"
#include "state/asset_tables.h"
#include "tests/support/seeded_draws.h"
#include "tests/support/world_harness.h"

namespace {

using namespace testing_support;
using world::enemies;
using world::player;

using Routine = void (*)(int);

// A 40-column empty map; the heroine's centre at (108, 121).
void Room(int columns = 40) {
  ResetWorld();
  ResetEffects();
  LoadFixtureMap({std::string(columns, ' '), std::string(columns, ' ')});
  PlaceHeroine(100, 100);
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

int ActiveShots(ShotKind kind) {
  int n = 0;
  for (const ShotRecord& s : enemyShots) n += s.active == 1 && s.kind == static_cast<int>(kind);
  return n;
}

// The frames (1 = the first) in which a shot of this kind appeared.
std::vector<int> ShotFrames(Routine routine, ShotKind kind, int frames) {
  std::vector<int> out;
  for (int f = 1; f <= frames; ++f) {
    const int before = ActiveShots(kind);
    routine(0);
    if (ActiveShots(kind) != before) out.push_back(f);
  }
  return out;
}

// Fuzzball: 59 still frames, the aim, 69 frames of flight (138 px) on the line aimed at, however
// she moves, then 40 frames of rest in which a trigger does nothing.
TEST(OrdinaryEnemies, FuzzballWaitsAimsFliesAndRests) {
  Room();
  EnemyRecord& e = Put(EnemyKind::Fuzzball, 198, 111);  // centre (208, 121): 100 px to her right
  for (int f = 1; f <= 59; ++f) {
    UpdateFuzzball(0);
    ASSERT_EQ(e.state, 1);
    ASSERT_EQ(e.stateTimer, f);
    ASSERT_DOUBLE_EQ(e.x, 198);
    ASSERT_DOUBLE_EQ(e.y, 111);  // no bob while charging
  }
  UpdateFuzzball(0);
  EXPECT_DOUBLE_EQ(e.vx, -2);
  EXPECT_DOUBLE_EQ(e.vy, 0);
  EXPECT_DOUBLE_EQ(e.x, 198);  // the aim frame does not move
  player.y = 0;                // she jumps away: the course is not corrected
  for (int f = 61; f <= 129; ++f) UpdateFuzzball(0);
  EXPECT_DOUBLE_EQ(e.x, 198 - 138);
  EXPECT_DOUBLE_EQ(e.y, 111);
  player.y = 100;
  UpdateFuzzball(0);  // frame 130
  EXPECT_EQ(e.state, 2);
  EXPECT_DOUBLE_EQ(e.vx, 0);
  int frame = 130;
  while (e.state == 2 && frame < 400) {
    UpdateFuzzball(0);
    ++frame;
  }
  EXPECT_EQ(frame, 169);  // the 40th rest frame ends the rest, though she stood in range all along
  EXPECT_EQ(e.state, 0);
  UpdateFuzzball(0);
  EXPECT_EQ(e.state, 1);
  EXPECT_EQ(e.stateTimer, 1);
}

TEST(OrdinaryEnemies, FuzzballOnHerCentreAimsAtNothing) {
  Room();
  EnemyRecord& e = Put(EnemyKind::Fuzzball, 98, 111);  // centre (108, 121): hers
  for (int f = 1; f <= 70; ++f) UpdateFuzzball(0);
  EXPECT_DOUBLE_EQ(e.vx, 0);
  EXPECT_DOUBLE_EQ(e.vy, 0);
  EXPECT_DOUBLE_EQ(e.x, 98);
}

// Out of range it bobs: 20 px up by animTimer 38 and 39, back where it began after 81 frames.
TEST(OrdinaryEnemies, BobsRiseAndReturnOverTheirCycle) {
  const struct {
    EnemyKind kind;
    Routine routine;
    int cycle;
    double rise;
  } bobs[] = {
      {EnemyKind::Fuzzball, UpdateFuzzball, 81, 20.0},
      {EnemyKind::Bird, UpdateBird, 81, 20.0},
      {EnemyKind::BigFairy, UpdateBigFairy, 181, 40.5},
  };
  for (const auto& b : bobs) {
    SCOPED_TRACE(static_cast<int>(b.kind));
    Room();
    EnemyRecord& e = Put(b.kind, 3000, 500);  // far out of every trigger
    double top = e.y;
    for (int f = 1; f <= b.cycle; ++f) {
      b.routine(0);
      top = std::min(top, e.y);
    }
    EXPECT_NEAR(500 - top, b.rise, 1e-9);
    EXPECT_NEAR(e.y, 500, 1e-9);
    EXPECT_NEAR(e.vy, 0, 1e-12);
    EXPECT_EQ(e.animTimer, 0);
  }
  Room();
  EnemyRecord& f = Put(EnemyKind::FlyingFairy, 100, 5000);  // 2000 px away: waits
  double top = f.y;
  for (int i = 0; i < 181; ++i) {
    UpdateFlyingFairy(0);
    top = std::min(top, f.y);
  }
  EXPECT_EQ(f.state, 0);
  EXPECT_NEAR(5000 - top, 50.625, 1e-9);
}

TEST(OrdinaryEnemies, SecondFuzzballSteersButNeverAcrossTheSeam) {
  const struct {
    double heading, bearing, after;
  } cases[] = {
      {0.0, 0.5, 0.02},
      {0.5, 0.0, 0.48},
      {3.0, -3.0, 3.0},  // 0.28 apart round the circle, 6.0 as plain numbers: flies straight on
      {3.13, 3.14, 3.15 - 6.2831853},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    Room();
    EnemyRecord& e = Put(EnemyKind::Fuzzball2, 1000, 1000);
    e.state = 1;
    e.prevState = 1;
    e.stateTimer = 80;
    e.vx = 2.5 * std::cos(c.heading);
    e.vy = 2.5 * std::sin(c.heading);
    // Her centre 200 px away along the bearing.
    player.x = 1010 + 200 * std::cos(c.bearing) - 8;
    player.y = 1010 + 200 * std::sin(c.bearing) - 21;
    UpdateFuzzball2(0);
    EXPECT_NEAR(std::atan2(e.vy, e.vx), std::atan2(std::sin(c.after), std::cos(c.after)), 1e-9);
    EXPECT_NEAR(e.x, 1000 + e.vx, 1e-12);
  }
}

TEST(OrdinaryEnemies, SecondFuzzballAimsAndSteersInItsSixtiethFrame) {
  Room();
  EnemyRecord& e = Put(EnemyKind::Fuzzball2, 378, 111);  // 280 px to her right: within 300
  for (int f = 1; f <= 59; ++f) UpdateFuzzball2(0);
  EXPECT_DOUBLE_EQ(e.x, 378);
  UpdateFuzzball2(0);
  EXPECT_NEAR(e.x, 378 - 2.5, 1e-9);
  for (int f = 61; f <= 130; ++f) UpdateFuzzball2(0);
  EXPECT_EQ(e.state, 2);
  EXPECT_NEAR(e.x, 378 - 2.5 * 70, 1e-6);
}

TEST(OrdinaryEnemies, BirdSwoopsTowardHerSideOnceAndForAll) {
  for (bool heroineLeft : {true, false}) {
    Room();
    EnemyRecord& e = Put(EnemyKind::Bird, heroineLeft ? 250 : -40, 50);
    for (int f = 1; f <= 60; ++f) UpdateBird(0);
    EXPECT_DOUBLE_EQ(e.vx, heroineLeft ? -4 : 4);
    const double x60 = e.x;
    player.x = 5000;  // she runs: no matter
    for (int f = 61; f <= 200; ++f) UpdateBird(0);
    EXPECT_EQ(e.state, 1);
    EXPECT_DOUBLE_EQ(e.x, x60 + 140 * e.vx);
    EXPECT_LT(e.vy, 0);  // curving up and away
    EXPECT_EQ(ActiveShots(ShotKind::AimedPellet), 0);
  }
  // Only the horizontal distance counts.
  Room();
  EnemyRecord& high = Put(EnemyKind::Bird, 200, -3000);
  UpdateBird(0);
  EXPECT_EQ(high.state, 1);
}

TEST(OrdinaryEnemies, ShootersFireOnTheirClocks) {
  const struct {
    const char* name;
    EnemyKind kind;
    Routine routine;
    ShotKind shot;
    double x;
    int frames;
    std::vector<int> expected;
    int sound, damage;
  } cases[] = {
      // Pellets in frames 60 and 90; state 1 again 269 frames after it began.
      {"flying fairy",
       EnemyKind::FlyingFairy,
       UpdateFlyingFairy,
       ShotKind::AimedPellet,
       1500,
       400,
       {60, 90, 329, 359},
       11,
       1},
      {"big fairy", EnemyKind::BigFairy, UpdateBigFairy, ShotKind::HorizontalOrb, 300, 200, {30, 90, 150}, 12, 1},
      {"second big fairy", EnemyKind::BigFairy2, UpdateBigFairy2, ShotKind::WaveBlast, 250, 300, {61, 240}, 21, 1},
      {"flower", EnemyKind::Flower, UpdateFlower, ShotKind::LobbedSeed, 250, 200, {60, 189}, 11, 1},
      {"second flower", EnemyKind::Flower2, UpdateFlower2, ShotKind::BurstSeed, 250, 250, {60, 239}, 11, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Room(200);
    Put(c.kind, c.x, 100);
    EXPECT_EQ(ShotFrames(c.routine, c.shot, c.frames), c.expected);
    EXPECT_EQ(CountSound(c.sound), static_cast<int>(c.expected.size()));
    for (const ShotRecord& s : enemyShots) {
      if (s.active != 1) continue;
      EXPECT_EQ(s.damage, c.damage);
    }
  }
}

TEST(OrdinaryEnemies, BigFairyFinishesItsVolleyAfterSheLeaves) {
  Room(200);
  Put(EnemyKind::BigFairy, 300, 100);
  for (int f = 1; f <= 40; ++f) UpdateBigFairy(0);
  player.x = 2000;
  for (int f = 41; f <= 300; ++f) UpdateBigFairy(0);
  EXPECT_EQ(ActiveShots(ShotKind::HorizontalOrb), 1);
  EXPECT_EQ(enemies[0].state, 0);
}

TEST(OrdinaryEnemies, SecondBigFairyChargesInItsTriggerFrame) {
  Room(200);
  EnemyRecord& e = Put(EnemyKind::BigFairy2, 250.6, 100);
  UpdateBigFairy2(0);
  EXPECT_EQ(CountSound(sound::kCharge), 1);
  ASSERT_EQ(world::effects[0].active, 1);
  EXPECT_EQ(world::effects[0].kind, static_cast<int>(EffectKind::ChargeHaze));
  EXPECT_EQ(world::effects[0].x, 262);  // trunc(250.6 + 12)
  EXPECT_EQ(world::effects[0].y, 120);
  EXPECT_DOUBLE_EQ(e.x, 250.6);  // never moves
  for (int f = 2; f <= 400; ++f) UpdateBigFairy2(0);
  EXPECT_DOUBLE_EQ(e.x, 250.6);
  EXPECT_DOUBLE_EQ(e.y, 100);
}

// A 25x40 fairy at (100, 200) fires from (112, 213); the pellet is centred there.
TEST(OrdinaryEnemies, FairiesFireFromTheirMuzzlePoint) {
  Room();
  PlaceHeroine(400, 200);
  EnemyRecord& e = Put(EnemyKind::FlyingFairy, 100, 200);
  e.state = 1;
  e.prevState = 1;
  e.stateTimer = 59;
  UpdateFlyingFairy(0);
  ASSERT_EQ(ActiveShots(ShotKind::AimedPellet), 1);
  EXPECT_DOUBLE_EQ(enemyShots[0].x + 3, 112);
  // The bob moved the fairy after it fired; the shot keeps the point of the frame's start.
  EXPECT_DOUBLE_EQ(enemyShots[0].y + 3, 213);
}

// What each shooter hands its shot: where it starts, how fast and which way, with the random
// draws scripted. Each enemy stands at (x, 100) one frame before it fires; the heroine's centre
// is at (108, 121).
TEST(OrdinaryEnemies, ShotsLeaveAtTheirKindsSpeedAndSpread) {
  struct Shot {
    ShotKind kind;
    double x, y, vx, vy;
  };
  const double deg = std::numbers::pi / 180;
  const auto seed = [deg](ShotKind kind, double x, double y, double degrees, double lift) {
    return Shot{kind, x, y, 5 * std::cos(degrees * deg), -lift * 5 * std::sin(degrees * deg)};
  };
  const auto radial = [](double x, double y, double a) {
    return Shot{ShotKind::RadialPellet, x, y, std::cos(a), std::sin(a)};
  };
  // From the muzzle point plus 3 (its centre, for a pellet centred on the point) to her centre.
  const double aimX = 108 - 165.0, aimY = 121 - 116.0, aimLength = std::hypot(aimX, aimY);
  const double a = 100 * deg, a2 = 150 * deg, third = 120 * deg;
  const struct {
    const char* name;
    EnemyKind kind;
    Routine routine;
    double x;
    int state, stateTimer;
    std::vector<Draw> draws;
    std::vector<Shot> shots;
  } cases[] = {
      {"flying fairy: 2 px a frame at her",
       EnemyKind::FlyingFairy,
       UpdateFlyingFairy,
       150,
       1,
       59,
       {},
       {{ShotKind::AimedPellet, 159, 110, 2 * aimX / aimLength, 2 * aimY / aimLength}}},
      {"big fairy: sideways toward her",
       EnemyKind::BigFairy,
       UpdateBigFairy,
       150,
       1,
       29,
       {},
       {{ShotKind::HorizontalOrb, 162, 113, -2, 0}}},
      {"second big fairy: the wave toward her",
       EnemyKind::BigFairy2,
       UpdateBigFairy2,
       150,
       1,
       60,
       {},
       {{ShotKind::WaveBlast, 142, 93, -7, 0}}},
      {"flower, she is left: 150 less the draw",
       EnemyKind::Flower,
       UpdateFlower,
       150,
       1,
       59,
       {{30, 17}},
       {seed(ShotKind::LobbedSeed, 159, 107, 133, 1)}},
      {"flower, she is right: 30 and the draw",
       EnemyKind::Flower,
       UpdateFlower,
       50,
       1,
       59,
       {{30, 17}},
       {seed(ShotKind::LobbedSeed, 59, 107, 47, 1)}},
      {"second flower, she is left",
       EnemyKind::Flower2,
       UpdateFlower2,
       150,
       1,
       59,
       {{30, 17}},
       {seed(ShotKind::BurstSeed, 159, 107, 133, 1.5)}},
      {"second flower, she is right: 50 and the draw",
       EnemyKind::Flower2,
       UpdateFlower2,
       50,
       1,
       59,
       {{30, 17}},
       {seed(ShotKind::BurstSeed, 59, 107, 67, 1.5)}},
      {"windmill: three a third of a turn apart",
       EnemyKind::Windmill,
       UpdateWindmill,
       150,
       2,
       19,
       {{120, 100}},
       {radial(157, 107, a), radial(157, 107, a - third), radial(157, 107, a + third)}},
      {"second windmill: two opposite",
       EnemyKind::Windmill2,
       UpdateWindmill2,
       150,
       2,
       9,
       {{180, 150}},
       {radial(157, 107, a2), radial(157, 107, a2 - std::numbers::pi)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Room();
    EnemyRecord& e = Put(c.kind, c.x, 100);
    e.state = e.prevState = c.state;
    e.stateTimer = c.stateTimer;
    if (!c.draws.empty()) SeedForDraws({c.draws[0]});
    c.routine(0);
    std::vector<const ShotRecord*> made;
    for (const ShotRecord& s : enemyShots)
      if (s.active == 1) made.push_back(&s);
    ASSERT_EQ(made.size(), c.shots.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(made[i]->kind, static_cast<int>(c.shots[i].kind));
      EXPECT_DOUBLE_EQ(made[i]->x, c.shots[i].x);
      EXPECT_DOUBLE_EQ(made[i]->y, c.shots[i].y);
      EXPECT_NEAR(made[i]->vx, c.shots[i].vx, 1e-6);
      EXPECT_NEAR(made[i]->vy, c.shots[i].vy, 1e-6);
    }
  }
}

TEST(OrdinaryEnemies, WindmillDriftsHangsFiresAndDiesAtTheEdge) {
  Room(100);
  EnemyRecord& e = Put(EnemyKind::Windmill, 800, 100);
  const std::vector<int> fired = ShotFrames(UpdateWindmill, ShotKind::RadialPellet, 158);
  EXPECT_EQ(fired, (std::vector<int>{79, 158}));
  EXPECT_DOUBLE_EQ(e.x, 800 - 240);
  EXPECT_EQ(ActiveShots(ShotKind::RadialPellet), 6);
  // Three pellets a third of a turn apart: their unit velocities cancel.
  double sx = 0, sy = 0;
  for (int i = 0; i < 3; ++i) {
    sx += enemyShots[i].vx;
    sy += enemyShots[i].vy;
  }
  EXPECT_NEAR(sx, 0, 1e-6);
  EXPECT_NEAR(sy, 0, 1e-6);

  Room(100);
  EnemyRecord& edge = Put(EnemyKind::Windmill, 3, 100);
  UpdateWindmill(0);
  EXPECT_DOUBLE_EQ(edge.x, 1);
  EXPECT_EQ(edge.dead, 0);
  UpdateWindmill(0);  // x -1 is not taken: it stays and dies
  EXPECT_DOUBLE_EQ(edge.x, 1);
  EXPECT_EQ(edge.dead, 1);
}

TEST(OrdinaryEnemies, SecondWindmillChoosesItsWayAndStopsAtTheEdge) {
  const struct {
    double x;
    int columns;
    double vx;
  } cases[] = {{81, 100, -1.5}, {80, 100, 1.5}, {80, 9, -1.5}, {80, 10, 1.5}, {0.5, 100, 1.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    Room(c.columns);
    Put(EnemyKind::Windmill2, c.x, 100);
    UpdateWindmill2(0);
    EXPECT_DOUBLE_EQ(enemies[0].vx, c.vx);
  }
  Room(5);  // 80 px wide: from x 20 it drifts left and stops short of the edge
  EnemyRecord& e = Put(EnemyKind::Windmill2, 20, 100);
  const std::vector<int> fired = ShotFrames(UpdateWindmill2, ShotKind::RadialPellet, 80);
  EXPECT_DOUBLE_EQ(e.x, 0.5);
  EXPECT_EQ(e.dead, 0);
  EXPECT_EQ(fired, (std::vector<int>{49}));  // 40 frames of drift, then the 9th still frame
  EXPECT_EQ(ActiveShots(ShotKind::RadialPellet), 2);
  EXPECT_NEAR(enemyShots[0].vx + enemyShots[1].vx, 0, 1e-6);
}

}  // namespace
