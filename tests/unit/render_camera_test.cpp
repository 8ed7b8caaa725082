// The camera: the vertical follow with its stage limits, the facing's anchor, the easing without
// overshoot, and the view that never moves in a boss arena.
#include <gtest/gtest.h>

#include "rendering/camera.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "state/camera.h"

namespace {

using world::player;

class Camera : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlayerState();
    player.width = 16;
    player.height = 43;
    player.walkSpeed = 2.0;
    player.facing = 1;
    cameraFocusOffsetX = 8;
    cameraFocusOffsetY = 21;
    cameraXPrecise = cameraYPrecise = 0;
    Map(50, 300);
  }
  static void Map(int rows, int columns) {
    mapRows = rows;
    mapColumns = columns;
  }
  // Updates until the eased x has settled (or 2000 frames), and gives the frames it moved.
  static int Settle() {
    int moved = 0;
    for (int f = 0; f < 2000; ++f) {
      const double before = cameraXPrecise;
      UpdateStageCamera();
      if (cameraXPrecise == before) break;
      ++moved;
    }
    return moved;
  }
};

TEST_F(Camera, VerticalFollowsAtOnceWithinTheStage) {
  struct Case {
    int rows;
    double y;
    double cameraY;
  };
  // Laid out by hand, so that each note stays beside its case.
  // clang-format off
  const Case cases[] = {
      {50, 600, 486},     // b = 622, 136 above it
      {50, 687, 560},     // stage 1's start: b = 709 is past 696, so the last screen
      {50, 674, 560},     // b = 696 exactly: the middle formula meets the bottom
      {50, 114, 0},       // b = 136: the top
      {50, 115, 1},
      {100, -50, 0},      // stage 4, above the top
      {100, 0, 0},
      {100, 1487, 1360},  // stage 4's start, at its bottom (1600 - 240)
      {100, 1474, 1360},
      {100, 1473, 1359},
      {100, 5000, 1360},  // fallen far below
      {15, 127, 0},       // a boss arena
      {15, 200, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    Map(c.rows, 300);
    player.y = c.y;
    UpdateStageCamera();
    EXPECT_EQ(cameraYPrecise, c.cameraY) << c.rows << " rows, y " << c.y;
    EXPECT_EQ(cameraY, static_cast<int>(c.cameraY));
  }
  // Sliding (16 tall) the foot line is what counts.
  player.height = 16;
  player.y = 600 + 27;
  Map(50, 300);
  UpdateStageCamera();
  EXPECT_EQ(cameraYPrecise, 486);
}

TEST_F(Camera, TargetByFacingAndStageEnds) {
  struct Case {
    int facing;
    double centre;
    double target;
  };
  // Laid out by hand, so that each note stays beside its case.
  // clang-format off
  const Case cases[] = {
      {1, 128, 0},        {1, 129, 1},       {0, 150, 0},       {0, 161, 1},
      {1, 150, 22},       {1, -40, 0},       {0, -40, 0},
      {1, 4608, 4480},  // (300 - 12) * 16: the middle formula reaches the last screen
      {1, 4609, 4480},    {1, 9000, 4480},
      {0, 4640, 4480},  // (300 - 10) * 16
      {0, 4641, 4480},    {0, 4639, 4479},
  };
  // clang-format on
  for (const Case& c : cases) {
    double target = -1;
    ASSERT_TRUE(CameraTargetX(c.centre, c.facing, &target));
    EXPECT_EQ(target, c.target) << "facing " << c.facing << ", centre " << c.centre;
  }
  double target = 77;
  EXPECT_FALSE(CameraTargetX(500, 2, &target));
  EXPECT_EQ(target, 77);
}

TEST_F(Camera, EasesThreePixelsAFrameWithoutOvershoot) {
  player.x = 300 - 8;  // centre 300, target 172
  cameraXPrecise = 0;
  UpdateStageCamera();
  EXPECT_EQ(cameraXPrecise, 3);
  // 172 is not a multiple of 3: the last step stops on the target.
  EXPECT_EQ(Settle(), 57);
  EXPECT_EQ(cameraXPrecise, 172);
  EXPECT_EQ(cameraX, 172);

  // A faster move leaves the camera behind; it catches up and stops.
  player.x += 40;
  UpdateStageCamera();
  EXPECT_EQ(cameraXPrecise, 175);
  Settle();
  EXPECT_EQ(cameraXPrecise, 212);

  // Turning around slides the view 32 pixels back toward the middle anchor.
  player.facing = 0;
  EXPECT_EQ(Settle(), 11);
  EXPECT_EQ(cameraXPrecise, 180);

  // The step follows the walk speed.
  player.walkSpeed = 1.0;
  player.facing = 1;
  UpdateStageCamera();
  EXPECT_EQ(cameraXPrecise, 181.5);
  EXPECT_EQ(cameraX, 181);

  // Any other facing leaves x where it is, but y still follows.
  player.facing = 7;
  player.y = 600;
  UpdateStageCamera();
  EXPECT_EQ(cameraXPrecise, 181.5);
  EXPECT_EQ(cameraYPrecise, 486);
}

TEST_F(Camera, StopsAtBothEndsOfAStage) {
  // Stage 1, 300 columns: the last screen starts at 4480.
  struct Case {
    int columns;
    double x;
    int facing;
    double start;
    double settled;
  };
  const Case cases[] = {
      {300, 0, 0, 200, 0},        {300, 0, 1, 200, 0},        {300, 4784, 1, 4000, 4480},
      {300, 4784, 0, 4000, 4480}, {436, 6960, 1, 6500, 6656}, {410, 6544, 1, 6000, 6240},
      {20, 300, 1, 0, 0},         {20, 0, 0, 0, 0},  // boss arena: never moves
  };
  for (const Case& c : cases) {
    Map(50, c.columns);
    player.x = c.x;
    player.facing = c.facing;
    cameraXPrecise = c.start;
    double low = c.start, high = c.start;
    for (int f = 0; f < 400; ++f) {
      UpdateStageCamera();
      low = std::min(low, cameraXPrecise);
      high = std::max(high, cameraXPrecise);
    }
    EXPECT_EQ(cameraXPrecise, c.settled) << c.columns << " columns, x " << c.x;
    EXPECT_GE(low, std::min(c.start, c.settled)) << "never past the end";
    EXPECT_LE(high, std::max(c.start, c.settled));
  }
}

}  // namespace
