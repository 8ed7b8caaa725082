// Lifts: the tables per stage, switching by distance, the 280-frame cycle with its surface row in
// the grid, and the heroine riding them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "simulation/lifts.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "state/run_values.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_harness.h"

namespace {

using testing_support::kNoKey;
using testing_support::kRight;
using testing_support::StepWorld;
using world::lifts;
using world::player;

// 140x50 tiles, a solid floor from pixel row 720 down: room for the first stage-1 lift.
void LiftMap() {
  testing_support::ResetWorld();
  std::vector<std::string> rows(50, std::string(140, ' '));
  for (int r = 45; r < 50; ++r) rows[r] = std::string(140, '#');
  testing_support::LoadFixtureMap(rows);
}

void OneLift(std::int32_t x, std::int32_t y, std::int32_t timer) {
  lifts[0] = LiftRecord{static_cast<std::int32_t>(LiftKind::Vertical), x, y, 48, 0, timer};
  liftCount = 1;
}

// Cells x0..x1 of row y that are of kind.
int CountRow(int x0, int x1, int y, CellKind kind) {
  int n = 0;
  for (int x = x0; x <= x1; ++x) n += GridCell(x, y) == kind;
  return n;
}

TEST(Lifts, EachStageSetsUpItsOwnTable) {
  struct Case {
    SceneId scene;
    int count;
    LiftRecord first, last;
  };
  const Case cases[] = {
      {SceneId::Stage1, 5, {0, 2032, 655, 48, 0, 0}, {0, 3968, 303, 48, 0, 0}},
      {SceneId::Stage2, 18, {0, 624, 271, 48, 0, 0}, {0, 5808, 239, 48, 0, 0}},
      {SceneId::Stage4, 10, {0, 1536, 1455, 48, 0, 0}, {0, 3040, 703, 48, 0, 0}},
  };
  for (const Case& c : cases) {
    testing_support::ResetWorld();
    for (auto& l : lifts) l = LiftRecord{5, 5, 5, 5, 1, 5};
    scene = static_cast<int>(c.scene);
    SetUpLifts();
    EXPECT_EQ(liftCount, c.count);
    const LiftRecord& f = lifts[0];
    const LiftRecord& l = lifts[c.count - 1];
    EXPECT_EQ(f.x, c.first.x);
    EXPECT_EQ(f.y, c.first.y);
    EXPECT_EQ(l.x, c.last.x);
    EXPECT_EQ(l.y, c.last.y);
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(lifts[i].kind, 0);
      EXPECT_EQ(lifts[i].width, 48);
      EXPECT_EQ(lifts[i].active, 0);
      EXPECT_TRUE(lifts[i].timer == 0 || lifts[i].timer == 140);
    }
    EXPECT_EQ(lifts[c.count].x, 5);  // the rest of the table is left alone
  }
  // The stage-1 lift at (2112, 495) starts at the top of its travel.
  scene = static_cast<int>(SceneId::Stage1);
  SetUpLifts();
  EXPECT_EQ(lifts[1].timer, 140);

  for (SceneId none :
       {SceneId::Stage1Boss, SceneId::Stage2Boss, SceneId::Stage3, SceneId::Stage3Boss, SceneId::FinalBoss}) {
    liftCount = 7;
    scene = static_cast<int>(none);
    SetUpLifts();
    EXPECT_EQ(liftCount, 0) << static_cast<int>(none);
  }
  for (SceneId other : {SceneId::Title, SceneId::ClearResult}) {
    liftCount = 7;
    scene = static_cast<int>(other);
    SetUpLifts();
    EXPECT_EQ(liftCount, 7) << static_cast<int>(other);
  }
}

TEST(Lifts, ALiftIsActiveOnlyWithinTwoThousandPixelsOfTheHeroine) {
  struct Case {
    double heroineX;
    int active;
  };
  const Case cases[] = {{32, 0}, {32.5, 1}, {2032, 1}, {4031.5, 1}, {4032, 0}, {-5000, 0}};
  for (const Case& c : cases) {
    LiftMap();
    OneLift(2032, 655, 0);
    testing_support::PlaceHeroine(c.heroineX, 100);
    UpdateLiftActivity();
    EXPECT_EQ(lifts[0].active, c.active) << c.heroineX;
  }
  // A record that is no lift never switches on; one beyond the count is not looked at.
  LiftMap();
  OneLift(2032, 655, 0);
  lifts[0].kind = static_cast<std::int32_t>(LiftKind::NoLift);
  lifts[1] = lifts[0];
  lifts[1].kind = 0;
  testing_support::PlaceHeroine(2032, 100);
  UpdateLiftActivity();
  EXPECT_EQ(lifts[0].active, 0);
  EXPECT_EQ(lifts[1].active, 0);
}

// Rest 40 frames, rise 100, rest 40, sink 100, one frame at 280: a 280-frame cycle. The surface
// row is rewritten in every frame, resting ones included, and the row it left is empty.
TEST(Lifts, TheCycleMovesTheSurfaceRow) {
  LiftMap();
  OneLift(2032, 655, 0);
  testing_support::PlaceHeroineOnFloor(1000, 720);
  std::vector<int> ys{655};  // ys[n]: after frame n
  for (int frame = 1; frame <= 700; ++frame) {
    UpdateLiftActivity();
    MoveLifts();
    const LiftRecord& l = lifts[0];
    ys.push_back(l.y);
    ASSERT_EQ(CountRow(2032, 2079, l.y, CellKind::LiftTop), 48) << frame;
    ASSERT_EQ(GridCell(2031, l.y), CellKind::Empty) << frame;
    ASSERT_EQ(GridCell(2080, l.y), CellKind::Empty) << frame;
    ASSERT_EQ(CountRow(2032, 2079, l.y - 1, CellKind::Empty), 48) << frame;
    ASSERT_EQ(CountRow(2032, 2079, l.y + 1, CellKind::Empty), 48) << frame;
  }
  const struct {
    int frame, y;
  } marks[] = {{1, 655},   {40, 655},  {41, 654},  {140, 555}, {180, 555}, {181, 556}, {279, 654},
               {280, 655}, {281, 655}, {320, 655}, {321, 654}, {420, 555}, {560, 655}};
  for (const auto& m : marks) EXPECT_EQ(ys[m.frame], m.y) << "frame " << m.frame;
  for (int n = 1; n + 280 <= 700; ++n) ASSERT_EQ(ys[n + 280], ys[n]) << n;
  int lowest = 655, highest = 655;
  for (int y : ys) lowest = std::max(lowest, y), highest = std::min(highest, y);
  EXPECT_EQ(lowest, 655);
  EXPECT_EQ(highest, 555);
}

TEST(Lifts, AnInactiveLiftStandsAndKeepsItsRow) {
  LiftMap();
  OneLift(2032, 655, 100);
  testing_support::PlaceHeroineOnFloor(1000, 720);
  UpdateLiftActivity();
  MoveLifts();
  ASSERT_EQ(lifts[0].y, 654);
  testing_support::PlaceHeroineOnFloor(10, 720);  // more than 2000 away now
  for (int n = 0; n < 20; ++n) {
    UpdateLiftActivity();
    MoveLifts();
  }
  EXPECT_EQ(lifts[0].active, 0);
  EXPECT_EQ(lifts[0].y, 654);
  EXPECT_EQ(lifts[0].timer, 101);
  EXPECT_EQ(CountRow(2032, 2079, 654, CellKind::LiftTop), 48);
}

// A 30x30-tile room with a floor at pixel row 448 and a lift at (160, 300) starting at rest.
void RideMap() {
  testing_support::ResetWorld();
  std::vector<std::string> rows(30, std::string(30, ' '));
  for (int r = 28; r < 30; ++r) rows[r] = std::string(30, '#');
  testing_support::LoadFixtureMap(rows);
  OneLift(160, 300, 0);
  testing_support::PlaceHeroineOnFloor(170, 300);
  player.timeGauge = 9000;
  // She has stood a while: no jump waits in the buffer.
  jumpBuffer = 31;
  riseFrames = 31;
  groundFrames = 30;
}

TEST(Lifts, TheHeroineRidesUpAndDown) {
  RideMap();
  std::vector<double> ys{player.y};
  for (int frame = 1; frame <= 300; ++frame) {
    StepWorld(kNoKey);
    ys.push_back(player.y);
    ASSERT_EQ(player.airborne, 0) << frame;
    // Her feet stay on the row above the surface.
    ASSERT_EQ(player.y + 43, lifts[0].y) << frame;
  }
  EXPECT_EQ(ys[40], 257);
  EXPECT_EQ(ys[140], 157);
  EXPECT_EQ(ys[180], 157);
  EXPECT_EQ(ys[280], 257);
}

TEST(Lifts, TimeStopHoldsTheLiftAndSheCanWalkOff) {
  RideMap();
  StepWorld(kNoKey, 60);  // 20 frames into the rise
  ASSERT_EQ(lifts[0].y, 280);
  ASSERT_EQ(player.y, 237);
  player.timeStopActive = 1;
  StepWorld(kNoKey, 10);
  EXPECT_EQ(lifts[0].y, 280);
  EXPECT_EQ(lifts[0].timer, 60);
  EXPECT_EQ(player.y, 237);
  EXPECT_EQ(CountRow(160, 207, 280, CellKind::LiftTop), 48);
  // She walks off the edge and drops to the floor while the lift waits.
  player.timeGauge = 9000;
  StepWorld(kRight, 30);
  StepWorld(kNoKey, 60);
  ASSERT_EQ(player.timeStopActive, 1);
  EXPECT_GT(player.x, 208);
  EXPECT_EQ(player.y, 448 - 43);
  EXPECT_EQ(lifts[0].y, 280);
  EXPECT_EQ(lifts[0].timer, 60);
  // Time runs again: the lift goes on from where it stood.
  player.timeStopActive = 0;
  StepWorld(kNoKey);
  EXPECT_EQ(lifts[0].y, 279);
  EXPECT_EQ(lifts[0].timer, 61);
}

// A lift's surface is a floor for her only: she jumps up through it from below and lands on it.
TEST(Lifts, SheJumpsUpThroughALiftAndLandsOnIt) {
  RideMap();
  OneLift(160, 420, 0);  // resting for its first 40 frames, its surface inside her standing box
  testing_support::PlaceHeroineOnFloor(170, 448);
  StepWorld(kNoKey);
  ASSERT_EQ(player.y, 448 - 43);
  StepWorld(testing_support::kJump);
  double highest = player.y;
  for (int frame = 0; frame < 36 && (frame < 3 || player.airborne == 1); ++frame) {
    StepWorld(frame < 8 ? testing_support::kJump : kNoKey);
    highest = std::min(highest, player.y);
  }
  EXPECT_LT(highest + 43, 420) << "her feet rose above the surface";
  EXPECT_EQ(player.airborne, 0);
  EXPECT_EQ(player.y + 43, 420) << "she stands on the lift";
  EXPECT_LT(lifts[0].timer, 40);
}

// The bundled maps must leave every lift's whole travel free of floors and walls: a lift erases
// the cells it passes, so a tile in its way would vanish the first time it moves.
TEST(Lifts, TheBundledMapsLeaveEveryLiftBandClear) {
  namespace fs = std::filesystem;
  const fs::path data = fs::path(QUORVANE_GAME_DIR) / "dat";
  ASSERT_TRUE(fs::is_directory(data)) << "the data set is not built";
  testing_support::TempWorkingDir dir;
  fs::create_directory_symlink(data, dir.path() / "dat");
  struct Stage {
    SceneId scene;
    int rows, columns;
  };
  for (const Stage& s :
       {Stage{SceneId::Stage1, 50, 300}, Stage{SceneId::Stage2, 20, 436}, Stage{SceneId::Stage4, 100, 300}}) {
    testing_support::ResetWorld();
    scene = static_cast<int>(s.scene);
    mapRows = s.rows;
    mapColumns = s.columns;
    LoadStageCsv();
    SetUpLifts();
    for (int i = 0; i < liftCount; ++i) {
      const LiftRecord& l = lifts[i];
      const int top = l.timer == 0 ? l.y - 100 : l.y;
      int blocked = 0;
      for (int y = top; y <= top + 100; ++y)
        blocked += CountRow(l.x, l.x + 47, y, CellKind::Solid) + CountRow(l.x, l.x + 47, y, CellKind::Platform);
      EXPECT_EQ(blocked, 0) << "scene " << scene << " lift " << i << " at (" << l.x << ", " << l.y << ")";
      // A lift at the bottom of its travel rests right on a floor or leaves room to fall through.
      EXPECT_LT(l.y, mapRows * 16) << "scene " << scene << " lift " << i;
    }
  }
}

}  // namespace
