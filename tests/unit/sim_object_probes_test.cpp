#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"
#include "simulation/object_probes.h"
#include "simulation/stage_map.h"
#include "tests/support/world_harness.h"

namespace {

// A 10x8-tile room with ceiling and side walls only, open inside.
void OpenRoom() {
  testing_support::ResetWorld();
  testing_support::LoadFixtureMap(std::vector<std::string>(8, std::string(10, ' ')));
}

TEST(ObjectProbes, WallProbeLooksAsFarAsTheWholePixelsOfV) {
  OpenRoom();
  const double kNan = std::nan("");
  const double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double wallColumn;  // -1: none
    double x, v;
    int expected;
  };
  // Laid out by hand, so that each note stays beside its case.
  // clang-format off
  const Case cases[] = {
      {103, 100.7, 2.0, 1},   // only the last sample (k = 20) reaches tx + 3
      {103, 100.7, 1.9, 0},
      {101, 100.0, 0.0, 1},   // v = 0 takes the single sample k = 0
      {99, 100.0, -0.5, 6},   // k = 0..-5, all on tx - 1
      {98, 100.0, -0.5, 0},
      {98, 100.0, -1.0, 1},   // k = -10 reaches tx - 2
      {99, 100.0, kNan, 1},   // not a number looks left, with at least the first sample
      {150, 100.0, kInf, 20}, // an endless look-ahead reaches the side wall and stops there
      {50, 100.0, -kInf, 20},
  };
  // clang-format on
  for (const Case& c : cases) {
    OpenRoom();
    for (int y = 40; y < 60; ++y) SetGridCell(static_cast<int>(c.wallColumn), y, CellKind::Solid);
    EXPECT_EQ(ProbeWallForObject(c.x, 50.5, c.v), c.expected) << c.wallColumn << " " << c.x << " " << c.v;
  }
  // Platform and lift cells are never walls.
  OpenRoom();
  SetGridCell(101, 50, CellKind::Platform);
  SetGridCell(102, 50, CellKind::LiftTop);
  EXPECT_EQ(ProbeWallForObject(100, 50, 3.0), 0);
  // The side walls of the map count; beyond the map nothing does.
  EXPECT_GT(ProbeWallForObject(155, 50, 5.0), 0);
  EXPECT_EQ(ProbeWallForObject(170, 50, 5.0), 0);
  EXPECT_EQ(ProbeWallForObject(100, -20, 5.0), 0);
}

TEST(ObjectProbes, FloorProbeRowsAndKinds) {
  struct Case {
    int cellRow;  // relative to ty
    CellKind kind;
    double v;
    bool found;
  };
  // Laid out by hand, so that each note stays beside its case.
  // clang-format off
  const Case cases[] = {
      {1, CellKind::Platform, 0.0, true},
      {2, CellKind::Solid, 0.0, false},   // v = 0 examines row ty + 1 only
      {2, CellKind::Solid, 0.9, true},
      {2, CellKind::Solid, 1.0, true},
      {3, CellKind::Solid, 1.0, false},
      {6, CellKind::Solid, 5.0, true},
      {7, CellKind::Solid, 5.0, false},
      {1, CellKind::LiftTop, 5.0, false},  // lifts carry only the heroine
      {-1, CellKind::Platform, -1.0, false},  // a platform is no ceiling
      {-1, CellKind::Solid, -1.0, true},
      {-3, CellKind::Solid, -2.0, true},
      {-4, CellKind::Solid, -2.0, false},
      {0, CellKind::Solid, 0.0, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    OpenRoom();
    SetGridCell(60, 60 + c.cellRow, c.kind);
    EXPECT_EQ(ProbeFloorForObject(60.9, 60.9, c.v) != 0, c.found)
        << c.cellRow << " " << static_cast<int>(c.kind) << " " << c.v;
  }
  OpenRoom();
  EXPECT_EQ(ProbeFloorForObject(60, 5000, 1e300), 0);
  EXPECT_GT(ProbeFloorForObject(60, -5000, 1e300), 0);  // reaches the ceiling row from above
  EXPECT_EQ(ProbeFloorForObject(-3000, 60, 10), 0);
  EXPECT_EQ(ProbeFloorForObject(60, 60, std::nan("")), 0);
}

TEST(ObjectProbes, DropEnemyLandsOnTheFloorUnderItsCentre) {
  testing_support::ResetWorld();
  testing_support::LoadFixtureMap({
      "          ",
      "          ",
      "          ",
      "          ",
      "   ###    ",
      "          ",
  });
  EnemyRecord& e = world::enemies[3];
  e.width = 20;
  e.height = 20;
  e.x = 50;                  // centre column 60, over the block (columns 48..95)
  e.y = 64 - 20 - 5 + 0.25;  // lowest row 5 pixels above the block's top row 64
  e.vy = 2.5;
  DropEnemyToFloor(3);
  EXPECT_DOUBLE_EQ(e.y, 64 - 20 + 0.25);  // floor in the row just below its lowest row
  EXPECT_EQ(static_cast<int>(e.y + e.height - 1) + 1, 64);

  // Over a hole the drop stops below the map instead of spinning.
  e.x = 130;
  e.y = 10;
  DropEnemyToFloor(3);
  EXPECT_GT(e.y + e.height, GridHeight());
  EXPECT_LT(e.y, GridHeight() + 4);
}

TEST(ObjectProbes, DropShotLowersItsTopRowIntoTheFloor) {
  testing_support::ResetWorld();
  testing_support::LoadFixtureMap({
      "          ",
      "          ",
      "   ###    ",
      "          ",
  });
  ShotRecord& s = enemyShots[7];
  s.width = 9;
  s.x = 60;
  s.y = 3.5;
  DropShotToFloor(7);
  EXPECT_DOUBLE_EQ(s.y, 32.5);  // its top row 32 is the block's top row

  s.x = 120;  // over nothing
  s.y = 3;
  DropShotToFloor(7);
  EXPECT_LE(s.y, GridHeight() + 3);
  EXPECT_GT(s.y, GridHeight() - 1);
}

}  // namespace
