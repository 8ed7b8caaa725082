#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "state/asset_tables.h"
#include "state/input.h"
#include "tests/support/world_harness.h"

namespace {

using namespace testing_support;
using world::player;

// An open room of 30x14 tiles with a floor of solid tiles at tile row 12 (pixel row 192).
constexpr int kFloorRow = 192;
std::vector<std::string> OpenRoomArt() {
  std::vector<std::string> art(14, std::string(30, ' '));
  art[12] = art[13] = std::string(30, '#');
  return art;
}

// The heroine has stood long enough for her jump counters to settle (riseFrames at 31, 30
// frames on the ground).
void StandAt(double x, int floorRow = kFloorRow) {
  PlaceHeroineOnFloor(x, floorRow);
  StepWorld(kNoKey, 40);
  ASSERT_EQ(player.airborne, 0);
  ClearSoundLog();
}

void WallColumn(int column, int fromRow, int toRow) {
  for (int y = fromRow; y <= toRow; ++y) SetGridCell(column, y, CellKind::Solid);
}

TEST(PlayerWalk, WallApproachedAtEveryDistance) {
  // gap: empty columns between her side and the wall. She walks 2 a frame while the wall is
  // beyond the 3 columns ahead, then snaps to rest 1 column away (0 when already touching).
  for (int dir : {0, 1})
    for (int gap = 0; gap <= 9; ++gap) {
      SCOPED_TRACE(testing::Message() << "dir " << dir << " gap " << gap);
      ResetWorld();
      LoadFixtureMap(OpenRoomArt());
      const double x0 = 200;
      StandAt(x0);
      const int wall = dir == 1 ? static_cast<int>(x0) + 16 + gap : static_cast<int>(x0) - 1 - gap;
      WallColumn(wall, 100, kFloorRow - 1);
      double previous = player.x;
      for (int frame = 0; frame < 12; ++frame) {
        StepWorld(dir == 1 ? kRight : kLeft);
        EXPECT_LE(std::abs(player.x - previous), 2.0);
        previous = player.x;
      }
      const int restGap = gap == 0 ? 0 : 1;
      const double restX = dir == 1 ? wall - restGap - 16 : wall + 1 + restGap;
      EXPECT_DOUBLE_EQ(player.x, restX);
      EXPECT_EQ(player.facing, dir);
      EXPECT_EQ(player.moveDir, dir);
    }
}

TEST(PlayerWalk, FirstStepsTowardANearWall) {
  // The wall in the 3rd column ahead: one pixel; in the 1st or 2nd: no move at all.
  const struct {
    int gap;
    double moved;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}};
  for (const auto& c : cases) {
    ResetWorld();
    LoadFixtureMap(OpenRoomArt());
    StandAt(100);
    WallColumn(116 + c.gap, 100, kFloorRow - 1);
    StepWorld(kRight);
    EXPECT_DOUBLE_EQ(player.x - 100, c.moved) << c.gap;
  }
}

TEST(PlayerWalk, BothKeysEndFacingRightAndBusyWalkIsTwoThirds) {
  ResetWorld();
  LoadFixtureMap(OpenRoomArt());
  StandAt(200);
  player.facing = 0;
  StepWorld(kLeft | kRight);
  EXPECT_DOUBLE_EQ(player.x, 200);
  EXPECT_EQ(player.facing, 1);

  player.actionBusy = 1;
  StepWorld(kRight);
  EXPECT_DOUBLE_EQ(player.x, 200 + 4.0 / 3.0);
}

TEST(PlayerWalk, LocksAndStuckStopHer) {
  const struct {
    int controlLock, actionLock, airborne, headroomStuck;
    bool moves;
  } cases[] = {
      {0, 0, 0, 0, true}, {1, 0, 0, 0, false}, {0, 1, 0, 0, false}, {0, 0, 0, 1, false}, {0, 1, 1, 0, true},
  };
  for (const auto& c : cases) {
    ResetWorld();
    LoadFixtureMap(OpenRoomArt());
    StandAt(200);
    if (c.airborne) player.y -= 60;  // high in the air
    player.airborne = c.airborne;
    player.controlLock = c.controlLock;
    player.actionLock = c.actionLock;
    player.headroomStuck = c.headroomStuck;
    StepWorld(kRight);
    EXPECT_EQ(player.x != 200, c.moves) << c.controlLock << c.actionLock << c.airborne << c.headroomStuck;
  }
}

// Rises, from the frame after the press: 3.5 a frame for 9 frames, then 0.22 less each frame.
// The walk counter runs 1 to 55, the idle one 0 to 31, the fall one 0 to 7.
TEST(PlayerWalk, AnimationCountersWrap) {
  const struct {
    const char* what;
    bool inTheAir;
    unsigned keys;
    std::int32_t PlayerState::*counter;
    int start, next, wrapped;
  } cases[] = {
      {"walk", false, kRight, &PlayerState::walkAnim, 54, 55, 1},
      {"idle", false, kNoKey, &PlayerState::idleAnim, 30, 31, 0},
      {"fall", true, kNoKey, &PlayerState::fallAnim, 6, 7, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    LoadFixtureMap(OpenRoomArt());
    StandAt(200);
    if (c.inTheAir) {
      PlaceHeroine(200, 20);
      StepWorld(kNoKey, 3);
      ASSERT_EQ(player.airborne, 1);
    }
    player.*c.counter = c.start;
    StepWorld(c.keys);
    EXPECT_EQ(player.*c.counter, c.next);
    StepWorld(c.keys);
    EXPECT_EQ(player.*c.counter, c.wrapped);
  }
}

TEST(PlayerJump, FullJumpHeightDurationAndSounds) {
  ResetWorld();
  LoadFixtureMap(OpenRoomArt());
  StandAt(200);
  const double y0 = player.y;
  std::vector<double> ys{y0};
  StepWorld(kJump);
  ys.push_back(player.y);
  EXPECT_DOUBLE_EQ(player.vy, -35);
  EXPECT_EQ(CountSound(sound::kJump), 1);
  int frames = 1;
  while (player.airborne == 1 && frames < 200) {
    StepWorld(kJump);
    ys.push_back(player.y);
    ++frames;
  }
  EXPECT_DOUBLE_EQ(ys[1] - ys[0], -1);
  for (int f = 2; f <= 10; ++f) EXPECT_DOUBLE_EQ(ys[f] - ys[f - 1], -3.5) << f;
  double delta = -3.5;
  for (int f = 11; ys[f] < ys[f - 1]; ++f) {
    delta += 0.22;
    EXPECT_NEAR(ys[f] - ys[f - 1], delta, 1e-9) << f;
  }
  double apex = y0;
  for (double y : ys) apex = std::min(apex, y);
  EXPECT_NEAR(y0 - apex, 58.6, 1e-9);
  EXPECT_DOUBLE_EQ(player.y, y0);
  EXPECT_EQ(CountSound(sound::kLand), 1);
  // 25 frames up to the apex and 24 to come down: the fall gains 0.22 a frame from rest.
  EXPECT_EQ(frames, 49);
}

TEST(PlayerJump, ReleaseCutsTheRise) {
  for (int held : {1, 2, 3, 6}) {
    ResetWorld();
    LoadFixtureMap(OpenRoomArt());
    StandAt(200);
    StepWorld(kJump, held);
    double y = player.y;
    StepWorld(kNoKey);  // released: this frame still moves at the old speed, then the cut
    EXPECT_DOUBLE_EQ(player.y - y, -3.5) << held;
    EXPECT_DOUBLE_EQ(player.vy, -20) << held;
    EXPECT_EQ(riseFrames, 30) << held;
    y = player.y;
    StepWorld(kNoKey);
    EXPECT_DOUBLE_EQ(player.y - y, -2.0) << held;
    y = player.y;
    StepWorld(kNoKey);
    EXPECT_NEAR(player.y - y, -1.78, 1e-12) << held;
  }
  // Released once the rise is slower than 2 a frame: nothing to cut.
  ResetWorld();
  LoadFixtureMap(OpenRoomArt());
  StandAt(200);
  StepWorld(kJump, 18);
  const double vy = player.vy;
  ASSERT_GT(vy, -20);
  StepWorld(kNoKey);
  EXPECT_NEAR(player.vy, vy + 2.2, 1e-12);
}

// The landing frame of a fall from `height` pixels with no key pressed.
int LandingFrame(double height) {
  ResetWorld();
  LoadFixtureMap(OpenRoomArt());
  StandAt(200);
  player.y -= height;
  for (int frame = 1; frame < 200; ++frame) {
    StepWorld(kNoKey);
    if (player.airborne == 0) return frame;
  }
  return -1;
}

TEST(PlayerJump, PressBufferedUpToNineFramesBeforeLanding) {
  const int landing = LandingFrame(120);
  ASSERT_GT(landing, 15);
  for (int early : {1, 5, 9, 10, 11}) {
    ResetWorld();
    LoadFixtureMap(OpenRoomArt());
    StandAt(200);
    player.y -= 120;
    player.airJumpsLeft = 0;
    // Pressed and held until the landing (a release on the landing frame would cut the jump).
    for (int frame = 1; frame <= landing; ++frame) StepWorld(frame >= landing - early ? kJump : kNoKey);
    const bool jumped = player.vy == -35;
    EXPECT_EQ(jumped, early <= 9) << early;
    EXPECT_EQ(player.airborne, jumped ? 1 : 0) << early;
    EXPECT_EQ(CountSound(sound::kJump), 0) << early;  // within 5 frames of touching down: silent
    EXPECT_EQ(CountSound(sound::kLand), 1) << early;
  }
}

TEST(PlayerJump, GraceFramesAfterWalkingOffALedge) {
  // A ledge of 3 tiles over a deep pit; she stands at its right end and steps off.
  std::vector<std::string> art(30, std::string(20, ' '));
  art[8] = "#####               ";
  art[28] = art[29] = std::string(20, '#');
  // The frame on which she leaves the ledge, walking right.
  ResetWorld();
  LoadFixtureMap(art);
  StandAt(80 - 17, 128);
  int leaveFrame = 1;
  for (; leaveFrame < 20; ++leaveFrame) {
    StepWorld(kRight);
    if (player.airborne == 1) break;
  }
  ASSERT_EQ(player.airborne, 1);
  EXPECT_EQ(riseFrames, 31);
  for (int pressAt = 1; pressAt <= 7; ++pressAt) {
    ResetWorld();
    LoadFixtureMap(art);
    StandAt(80 - 17, 128);
    bool jumped = false;
    for (int frame = 1; frame < 30 && !jumped; ++frame) {
      StepWorld(kRight | (frame == leaveFrame + pressAt - 1 ? kJump : kNoKey));
      jumped = player.vy == -35;
    }
    EXPECT_EQ(jumped, pressAt <= 5) << pressAt;
    EXPECT_EQ(CountSound(sound::kJump), 0) << pressAt;
  }
}

TEST(PlayerJump, TwoPressesThreeFramesApartMakeTwoGroundJumps) {
  ResetWorld();
  LoadFixtureMap(OpenRoomArt());
  StandAt(200);
  StepWorld(kJump);
  StepWorld(kJump);
  StepWorld(kNoKey);
  StepWorld(kJump);
  EXPECT_DOUBLE_EQ(player.vy, -35);
  EXPECT_EQ(riseFrames, 0);
}

TEST(PlayerFall, LandsFlushAfterEveryFallSpeed) {
  for (int floorKind = 0; floorKind < 2; ++floorKind)
    for (int tenths = 0; tenths <= 500; tenths += 7)
      for (double above : {0.0, 0.3, 1.0, 2.5, 4.0, 5.99, 9.0}) {
        ResetWorld();
        auto art = OpenRoomArt();
        if (floorKind == 1) art[12] = std::string(30, '=');  // one-way floor, empty below it
        LoadFixtureMap(art);
        StandAt(200);
        const double floorY = player.y;
        player.y -= above;
        player.vy = std::min(tenths / 10.0, 50.0);
        player.airborne = 1;
        ClearSoundLog();
        int frames = 0;
        while (player.airborne == 1 && frames < 100) {
          StepWorld(kNoKey);
          ++frames;
          // Never into the floor: at most within the pixel row above it until the snap.
          ASSERT_LE(std::trunc(player.y), floorY) << tenths << " " << above;
        }
        EXPECT_DOUBLE_EQ(player.y, floorY) << tenths << " " << above;
        EXPECT_EQ(CountSound(sound::kLand), 1) << tenths << " " << above;
      }
}

TEST(PlayerFall, SpeedIsCappedAtFivePixelsAFrame) {
  std::vector<std::string> art(100, std::string(10, ' '));
  art[98] = art[99] = std::string(10, '#');
  ResetWorld();
  LoadFixtureMap(art);
  StandAt(60, 98 * 16);
  player.y = 20;
  double maxStep = 0;
  for (int frame = 0; frame < 400 && player.y < 98 * 16 - 43; ++frame) {
    const double y = player.y;
    StepWorld(kNoKey);
    EXPECT_LE(player.vy, 50);
    maxStep = std::max(maxStep, player.y - y);
  }
  EXPECT_NEAR(maxStep, 5.0, 1e-9);
  StepWorld(kNoKey);  // the landing frame leaves the speed; the next one on the ground clears it
  EXPECT_DOUBLE_EQ(player.vy, 0);
  EXPECT_DOUBLE_EQ(player.y, 98 * 16 - 43);
}

TEST(PlayerJump, OneWayLedgeFromBelowAndAbove) {
  auto art = OpenRoomArt();
  art[9] = std::string(30, '=');  // 48 pixels above the floor: top row 144
  ResetWorld();
  LoadFixtureMap(art);
  StandAt(200);
  StepWorld(kJump, 60);
  EXPECT_EQ(player.airborne, 0);
  EXPECT_DOUBLE_EQ(player.y, 144 - 43);  // through it from below, standing on it after

  StepWorld(kNoKey, 5);
  EXPECT_DOUBLE_EQ(player.y, 144 - 43);
  player.y = 20;  // and from above
  player.airborne = 1;
  StepWorld(kNoKey, 60);
  EXPECT_DOUBLE_EQ(player.y, 144 - 43);
}

TEST(PlayerJump, CeilingBump) {
  // A solid ceiling whose lowest row is 127, 22 pixels above her head.
  auto art = OpenRoomArt();
  art[7] = std::string(30, '#');
  for (int airJumps : {1, 0}) {
    SCOPED_TRACE(airJumps);
    ResetWorld();
    LoadFixtureMap(art);
    StandAt(200);
    StepWorld(kJump);                // lifts off: top row 148, then 3.5 a frame up to the bump on frame 6
    player.airJumpsLeft = airJumps;  // on the ground the actions give the air jump back
    ClearSoundLog();
    std::vector<double> ys, vys;
    for (int f = 0; f < 12; ++f) {
      StepWorld(kJump);
      ys.push_back(player.y);
      vys.push_back(player.vy);
    }
    EXPECT_DOUBLE_EQ(ys[4], 130.5);
    if (airJumps == 1) {
      // Snapped under the ceiling, pushed 1 down, speed 0; hanging until gravity starts at
      // riseFrames 9.
      EXPECT_EQ(CountSound(sound::kLand), 1);
      EXPECT_DOUBLE_EQ(vys[5], 0);
      for (int f = 5; f <= 8; ++f) EXPECT_DOUBLE_EQ(ys[f], 129) << f;
      EXPECT_NEAR(ys[9], 129.22, 1e-12);
    } else {
      // Pressed against the ceiling while the upward speed lasts.
      EXPECT_EQ(CountSound(sound::kLand), 0);
      for (int f = 5; f < 12; ++f) EXPECT_DOUBLE_EQ(ys[f], 128) << f;
      EXPECT_LT(vys[11], 0);
    }
  }
}

TEST(PlayerProbes, OutsideTheMapEverythingIsEmptyAndLoopsEnd) {
  ResetWorld();
  LoadFixtureMap(OpenRoomArt());
  StandAt(200);
  player.y = 5000;  // far below the map
  player.vy = 10;
  SnapPlayerVertical();
  EXPECT_DOUBLE_EQ(player.y, 5000);
  player.y = std::nan("");
  SnapPlayerVertical();
  SnapPlayerToWall();
  RaisePlayerOutOfLift(10);
  EXPECT_EQ(ProbePlayerFloorOrCeiling(5), 0);
  player.y = 100;
  player.x = -1e12;
  player.moveDir = 1;
  SnapPlayerToWall();  // walks toward the map but gives up
  EXPECT_EQ(CountWallCells(3), 0);
}

TEST(PlayerProbes, LiftCellsAndHeadroom) {
  ResetWorld();
  LoadFixtureMap(OpenRoomArt());
  StandAt(200);
  for (int x = 190; x < 240; ++x) SetGridCell(x, kFloorRow - 10, CellKind::LiftTop);
  // Her box covers rows 149..191; the lift row 182 is inside it.
  EXPECT_EQ(CountLiftCellsUnderPlayer(), 0);
  EXPECT_EQ(ProbePlayerHeadroom(5), 0);
  EXPECT_EQ(ProbePlayerHeadroom(9), 16);
  RaisePlayerOutOfLift(9);
  EXPECT_DOUBLE_EQ(player.y, 149 - 10);
  EXPECT_EQ(CountLiftCellsUnderPlayer(), 16);
  player.slideTimer = 3;  // while sliding: the single row height - n below her top
  EXPECT_EQ(ProbePlayerHeadroom(1), 0);
  EXPECT_EQ(ProbePlayerHeadroom(0), 16);
}

}  // namespace
