#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "simulation/player.h"
#include "simulation/player_actions.h"
#include "simulation/stage_map.h"
#include "simulation/stage_setup.h"
#include "simulation/world_update.h"
#include "state/asset_tables.h"
#include "state/run_values.h"
#include "tests/support/heroine_room.h"
#include "tests/support/world_harness.h"

namespace {

using namespace testing_support;
using world::player;

constexpr int kFloorRow = kRoomFloorRow;
constexpr double kStandY = kRoomStandY;

void WallColumn(int column, int fromRow, int toRow) {
  for (int y = fromRow; y <= toRow; ++y) SetGridCell(column, y, CellKind::Solid);
}

// ---- ground swings ----

TEST(PlayerGroundAttack, PressesOnFramesOneAndSixChainTheSwings) {
  EnterRoom();
  StandAt(200);
  StepWorld(kAttack);  // swing frame 1
  EXPECT_EQ(player.groundAttackTimer, 2);
  EXPECT_EQ(player.groundCombo, 0);
  EXPECT_EQ(player.actionBusy, 1);
  EXPECT_EQ(player.actionLock, 1);
  StepWorld(kNoKey, 4);  // frames 2-5: busy cleared during the fifth
  EXPECT_EQ(player.actionBusy, 0);
  StepWorld(kAttack);  // frame 6: the second swing starts at its own frame 1
  EXPECT_EQ(player.groundCombo, 1);
  EXPECT_EQ(player.groundAttackTimer, 2);
  EXPECT_EQ(CountSound(sound::kSwing), 2);

  // The second swing runs its 20 frames to the end.
  StepWorld(kNoKey, 18);
  EXPECT_EQ(player.groundAttackTimer, 20);
  StepWorld(kNoKey);
  EXPECT_EQ(player.groundAttackTimer, 0);
  EXPECT_EQ(player.actionLock, 0);

  // After the end a press starts the first swing again.
  StepWorld(kAttack);
  EXPECT_EQ(player.groundCombo, 0);
  EXPECT_EQ(player.groundAttackTimer, 2);
}

TEST(PlayerGroundAttack, ThirdChainedPressWrapsToTheFirstSwing) {
  EnterRoom();
  StandAt(200);
  StepWorld(kAttack);
  StepWorld(kNoKey, 4);
  StepWorld(kAttack);
  StepWorld(kNoKey, 4);
  StepWorld(kAttack);
  EXPECT_EQ(player.groundCombo, 0);
  EXPECT_EQ(CountSound(sound::kSwing), 3);
}

// A jump pressed in a swing's wind-up waits for the blade: it starts in the frame the wind-up
// ends. Released by then, it is cut at once to 2 pixels a frame, since she left the ground in that
// frame; still held, it is a full jump.
TEST(PlayerGroundAttack, JumpPressedInTheWindUpStartsWithTheBlade) {
  for (bool held : {false, true}) {
    SCOPED_TRACE(held);
    EnterRoom();
    StandAt(200);
    StepWorld(kAttack);
    StepWorld(kJump);
    StepWorld(held ? kJump : kNoKey, 2);
    ASSERT_EQ(player.airborne, 0);
    ASSERT_EQ(player.actionBusy, 1);
    StepWorld(held ? kJump : kNoKey);  // the fifth frame of the swing
    EXPECT_EQ(player.airborne, 1);
    EXPECT_EQ(player.groundAttackTimer, 0);
    EXPECT_DOUBLE_EQ(player.vy, held ? -35 : -20);
    EXPECT_EQ(riseFrames, held ? 0 : 30);
  }
}

TEST(PlayerGroundAttack, PressesDuringTheWindUpAreIgnored) {
  // A second press on swing frame p (released the frame before): ignored up to frame 5.
  for (int p = 3; p <= 6; ++p) {
    SCOPED_TRACE(p);
    EnterRoom();
    StandAt(200);
    StepWorld(kAttack);
    StepWorld(kNoKey, p - 2);
    StepWorld(kAttack);
    const bool chained = p == 6;
    EXPECT_EQ(player.groundCombo, chained ? 1 : 0);
    EXPECT_EQ(player.groundAttackTimer, chained ? 2 : p + 1);
    EXPECT_EQ(CountSound(sound::kSwing), chained ? 2 : 1);
  }
}

TEST(PlayerGroundAttack, HitBoxLiveOnFramesFiveToNineOnTheSideSheFaces) {
  for (int dir : {0, 1}) {
    SCOPED_TRACE(dir);
    EnterRoom();
    StandAt(200, dir);
    std::vector<int> live;
    for (int frame = 1; frame <= 22; ++frame) {
      StepWorld(frame == 1 ? kAttack : kNoKey);
      if (player.hitBoxActive == 1) {
        live.push_back(frame);
        EXPECT_EQ(player.hitBoxLeft, dir == 1 ? 0 : -45);
        EXPECT_EQ(player.hitBoxRight, dir == 1 ? 16 + 45 : 16);
        EXPECT_EQ(player.hitBoxTop, 0);
        EXPECT_EQ(player.hitBoxBottom, 43);
      }
    }
    EXPECT_EQ(live, (std::vector<int>{5, 6, 7, 8, 9}));
    EXPECT_EQ(player.groundAttackTimer, 0);
  }
}

TEST(PlayerGroundAttack, HoldsHerInPlaceUntilItEnds) {
  EnterRoom();
  StandAt(200);
  StepWorld(kAttack | kRight);  // the walk runs before the press is seen
  EXPECT_DOUBLE_EQ(player.x, 202);
  StepWorld(kRight, 19);  // through frame 20, which ends the swing after the walk step
  EXPECT_DOUBLE_EQ(player.x, 202);
  EXPECT_EQ(player.groundAttackTimer, 0);
  StepWorld(kRight);
  EXPECT_DOUBLE_EQ(player.x, 204);
}

// ---- air swings ----

TEST(PlayerAirAttack, DownAndAttackInTheAirSwingAndChain) {
  EnterRoom();
  FloatAt(200, 100);
  StepWorld(kDown | kAttack);
  EXPECT_EQ(player.airAttackTimer, 2);
  EXPECT_EQ(player.slideTimer, 0);
  EXPECT_EQ(player.height, 43);
  EXPECT_EQ(player.groundAttackTimer, 0);
  EXPECT_EQ(player.actionLock, 0);  // she steers freely through an air swing
  StepWorld(kNoKey, 4);
  EXPECT_EQ(player.hitBoxActive, 1);
  StepWorld(kAttack);
  EXPECT_EQ(player.airCombo, 1);
  EXPECT_EQ(player.airAttackTimer, 2);
}

// The frame on which a fall from y lands, counted from 1.
int LandingFrame(double y) {
  EnterRoom();
  FloatAt(200, y);
  for (int frame = 1; frame < 200; ++frame) {
    StepWorld();
    if (player.airborne == 0) return frame;
  }
  return -1;
}

TEST(PlayerAirAttack, LandingEndsItFromItsSixthFrame) {
  const double y = 300;
  const int landing = LandingFrame(y);
  ASSERT_GT(landing, 10);
  for (int k = 2; k <= 9; ++k) {  // she lands on swing frame k
    SCOPED_TRACE(k);
    EnterRoom();
    FloatAt(200, y);
    StepWorld(kNoKey, landing - k);
    StepWorld(kAttack);
    StepWorld(kNoKey, k - 1);
    ASSERT_EQ(player.airborne, 0);
    if (k >= 6) {
      EXPECT_EQ(player.airAttackTimer, 0);
      EXPECT_EQ(player.hitBoxActive, 0);
    } else {
      // It runs on over the ground, but no further than its sixth frame.
      EXPECT_EQ(player.airAttackTimer, k + 1);
      StepWorld(kNoKey, 5 - k);
      EXPECT_EQ(player.airAttackTimer, 6);
      StepWorld();
      EXPECT_EQ(player.airAttackTimer, 0);
    }
  }
}

// ---- slide ----

TEST(PlayerSlide, FiftyTwoPixelsInEighteenFramesThenStandsUp) {
  const std::vector<double> steps = {5, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 1, 1};
  for (int dir : {0, 1}) {
    SCOPED_TRACE(dir);
    EnterRoom();
    StandAt(300, dir);
    const unsigned side = dir == 1 ? kRight : kLeft;
    double previous = player.x;
    for (int frame = 1; frame <= 24; ++frame) {
      // Held on from the second frame, the side key does not walk her.
      StepWorld(frame == 1 ? kDown | kAttack : kDown | side);
      const double moved = (player.x - previous) * (dir == 1 ? 1 : -1);
      EXPECT_EQ(moved, frame <= 18 ? steps[frame - 1] : 0) << frame;
      previous = player.x;
      EXPECT_EQ(player.height, 16);
      EXPECT_DOUBLE_EQ(player.y, kFloorRow - 16);
    }
    EXPECT_DOUBLE_EQ(std::abs(player.x - 300), 52);
    StepWorld(kDown | side);  // frame 25
    EXPECT_EQ(player.slideTimer, 0);
    EXPECT_EQ(player.height, 43);
    EXPECT_DOUBLE_EQ(player.y, kStandY);
    EXPECT_EQ(player.headroomStuck, 0);
    EXPECT_EQ(CountSound(sound::kSlide), 1);
    EXPECT_EQ(CountSound(sound::kSwing), 0);
  }
}

TEST(PlayerSlide, StopsAtAWallAndStandsUpAtOnce) {
  // gap: empty columns between her right side and the wall.
  const struct {
    int gap;
    int frames;    // frame on which she stands up
    double moved;  // in all
  } cases[] = {{10, 3, 9}, {3, 1, 2}, {1, 1, 0}, {0, 1, 0}, {60, 25, 52}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    EnterRoom();
    StandAt(200);
    WallColumn(216 + c.gap, 300, kFloorRow - 1);
    StepWorld(kDown | kAttack);
    for (int frame = 2; frame <= c.frames; ++frame) {
      EXPECT_EQ(player.slideTimer, frame) << frame;
      StepWorld(kDown);
    }
    EXPECT_EQ(player.slideTimer, 0);
    EXPECT_EQ(player.height, 43);
    EXPECT_DOUBLE_EQ(player.x - 200, c.moved);
  }
}

TEST(PlayerSlide, AttackDuringASlideCancelsItIntoAGroundSwing) {
  for (unsigned held : {kNoKey, kDown}) {
    EnterRoom();
    StandAt(200);
    StepWorld(kDown | kAttack);
    StepWorld(kDown, 3);
    StepWorld(held | kAttack);
    EXPECT_EQ(player.slideTimer, 0);
    EXPECT_EQ(player.height, 43);
    EXPECT_DOUBLE_EQ(player.y, kStandY);
    EXPECT_EQ(player.groundAttackTimer, 2);
  }
}

TEST(PlayerSlide, HeadroomTestsTheRowOfHerStandingTopOverHerWidth) {
  // One cell placed relative to where she ends her slide (x 352..367, standing top row 405).
  const int left = 352, right = 367, top = kFloorRow - 43;
  const struct {
    int x, y;
    CellKind kind;
    int stuck;
  } cases[] = {
      {left, top, CellKind::Solid, 1},      {right, top, CellKind::Solid, 1},    {left - 1, top, CellKind::Solid, 0},
      {right + 1, top, CellKind::Solid, 0}, {left, top - 1, CellKind::Solid, 0}, {left, top + 1, CellKind::Solid, 0},
      {right, top, CellKind::LiftTop, 1},   {right, top, CellKind::Platform, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " kind " << static_cast<int>(c.kind));
    EnterRoom();
    StandAt(300);
    SetGridCell(c.x, c.y, c.kind);
    StepWorld(kDown | kAttack);
    StepWorld(kNoKey, 24);
    ASSERT_EQ(player.slideTimer, 0);
    ASSERT_DOUBLE_EQ(player.x, left);
    EXPECT_EQ(player.headroomStuck, c.stuck);
  }
}

// A thick ceiling over tile columns 20..22 (pixels 320..367) leaves a 16-pixel passage; she
// slides into it from x 274 and ends at 326, under it.
void SlideUnderALowCeiling() {
  auto art = RoomArt();
  for (int row = 24; row <= 26; ++row) art[row].replace(20, 3, "###");
  EnterRoom(art);
  StandAt(274);
  StepWorld(kDown | kAttack);
  StepWorld(kNoKey, 24);
  ASSERT_DOUBLE_EQ(player.x, 326);
}

TEST(PlayerSlide, StuckUnderALowCeilingUntilASlideEndsInTheOpen) {
  SlideUnderALowCeiling();
  EXPECT_EQ(player.headroomStuck, 1);

  // Stuck: no walking, no swing, no knife, and the keys do not turn her.
  ClearSoundLog();
  StepWorld(kLeft, 3);
  StepWorld(kAttack);
  StepWorld(kNoKey);
  StepWorld(kProjectile);
  StepWorld(kLeft);
  EXPECT_DOUBLE_EQ(player.x, 326);
  EXPECT_EQ(player.groundAttackTimer, 0);
  EXPECT_EQ(player.knifeTimer, 0);
  EXPECT_EQ(player.knives[0].active, 0);
  EXPECT_EQ(player.facing, 1);
  EXPECT_TRUE(SoundLog().empty());

  // Another slide carries her on to the right and out; its end finds room to stand.
  StepWorld(kLeft | kDown | kAttack);
  StepWorld(kNoKey, 24);
  EXPECT_DOUBLE_EQ(player.x, 378);
  EXPECT_EQ(player.headroomStuck, 0);
  StepWorld(kLeft);
  EXPECT_DOUBLE_EQ(player.x, 376);
}

TEST(PlayerSlide, RestartAfterDyingStuckLeavesHerFreeToWalk) {
  SlideUnderALowCeiling();
  ASSERT_EQ(player.headroomStuck, 1);
  SetScene(SceneId::Stage1);
  checkpoint = 0;
  mapRows = 50;
  mapColumns = 300;
  ResetStage();
  EXPECT_EQ(player.headroomStuck, 0);
}

// ---- air jump ----

TEST(PlayerAirJump, OncePerStayInTheAir) {
  EnterRoom();
  StandAt(200);
  for (int stay = 0; stay < 2; ++stay) {
    SCOPED_TRACE(stay);
    StepWorld(kJump);
    StepWorld(kNoKey, 8);
    ASSERT_EQ(player.airborne, 1);
    ClearSoundLog();
    StepWorld(kJump);
    EXPECT_DOUBLE_EQ(player.vy, -40);
    EXPECT_EQ(player.airJumpsLeft, 0);
    EXPECT_EQ(player.airJumpFlag, 0);  // it lasts only its own frame
    EXPECT_EQ(player.actionBusy, 0);
    EXPECT_EQ(CountSound(sound::kSwing), 1);

    StepWorld(kNoKey, 5);
    const double vy = player.vy;
    StepWorld(kJump);
    EXPECT_GT(player.vy, vy);  // only gravity
    EXPECT_EQ(CountSound(sound::kSwing), 1);

    for (int i = 0; i < 200 && player.airborne == 1; ++i) StepWorld();
    ASSERT_EQ(player.airborne, 0);
    EXPECT_EQ(player.airJumpsLeft, 1);
    StepWorld(kNoKey, 30);
  }
}

// Released in the frame after it, the air jump's rise is cut to 2 pixels a frame like a ground
// jump's; held, it rises on.
TEST(PlayerAirJump, ReleaseCutsItsRise) {
  for (bool held : {false, true}) {
    SCOPED_TRACE(held);
    EnterRoom();
    FloatAt(200, 100);
    player.airJumpsLeft = 1;  // as after leaving the ground
    StepWorld(kJump);
    ASSERT_DOUBLE_EQ(player.vy, -40);
    StepWorld(held ? kJump : kNoKey);
    if (held) {
      EXPECT_NEAR(player.vy, -37.8, 1e-12);
    } else {
      EXPECT_DOUBLE_EQ(player.vy, -20);
      EXPECT_EQ(riseFrames, 30);
    }
  }
}

TEST(PlayerAirJump, NotWithinHerFirstFiveFramesInTheAir) {
  // Walking off a ledge, a press while airborneFrames is still at most 5 is the ground jump's
  // grace; from the sixth frame in the air it is the air jump.
  auto art = RoomArt();
  for (int row = 20; row < 28; ++row) art[row] = std::string(10, '#') + std::string(30, ' ');
  art[0] = std::string(40, ' ');
  for (int late = 0; late <= 1; ++late) {
    EnterRoom(art);
    PlaceHeroineOnFloor(140, 320);
    StepWorld(kNoKey, 40);
    ASSERT_EQ(player.airborne, 0);
    int frames = 0;
    while (player.airborne == 0 && frames++ < 20) StepWorld(kRight);
    ASSERT_EQ(player.airborne, 1);
    StepWorld(kNoKey, late ? 5 : 3);
    StepWorld(kJump);
    EXPECT_DOUBLE_EQ(player.vy, late ? -40 : -35) << late;
    EXPECT_EQ(player.airJumpsLeft, late ? 0 : 1) << late;
  }
}

// ---- knife ----

TEST(PlayerKnife, ThrownRightStartsBesideHerAndLeaves320PixelsAway) {
  EnterRoom();
  StandAt(100);
  StepWorld(kProjectile);
  StepWorld(kNoKey, 3);
  EXPECT_EQ(player.knives[0].active, 0);
  StepWorld();  // frame 5: thrown, then moved once
  const ShotRecord& knife = player.knives[0];
  ASSERT_EQ(knife.active, 1);
  EXPECT_EQ(knife.width, 20);
  EXPECT_EQ(knife.height, 10);
  EXPECT_EQ(knife.damage, 15);
  EXPECT_EQ(knife.age, 1);
  EXPECT_DOUBLE_EQ(knife.x, 116 + 10);
  EXPECT_DOUBLE_EQ(knife.y, kStandY + 11);
  EXPECT_EQ(player.actionBusy, 0);
  EXPECT_EQ(CountSound(sound::kSwing), 1);

  double lastX = knife.x;
  for (int frame = 0; frame < 60 && knife.active == 1; ++frame) {
    lastX = knife.x;
    StepWorld(frame == 20 ? kProjectile : kNoKey);  // one knife at a time
    if (frame >= 14) {
      EXPECT_EQ(player.knifeTimer, 0) << frame;
    }  // the throw ended on its 20th
    EXPECT_DOUBLE_EQ(knife.x, 116 + 10.0 * knife.age);
  }
  EXPECT_EQ(knife.active, 0);
  EXPECT_DOUBLE_EQ(lastX, 416);
  EXPECT_DOUBLE_EQ(knife.x, 426);
  EXPECT_EQ(CountSound(sound::kSwing), 1);
}

TEST(PlayerKnife, ThrownLeftStaysExactlyOn320AndGoesBeyond) {
  EnterRoom();
  StandAt(400, 0);
  StepWorld(kProjectile);
  StepWorld(kNoKey, 4);
  const ShotRecord& knife = player.knives[0];
  ASSERT_EQ(knife.active, 1);
  EXPECT_DOUBLE_EQ(knife.x, 380 - 10);
  EXPECT_DOUBLE_EQ(knife.vx, -10);
  StepWorld(kNoKey, 29);
  EXPECT_EQ(knife.age, 30);
  EXPECT_DOUBLE_EQ(knife.x, 80);  // 320 to her left: still flying
  EXPECT_EQ(knife.active, 1);
  StepWorld();
  EXPECT_EQ(knife.active, 0);
}

TEST(PlayerKnife, RemovedOnceItsBoxReachesASolidCell) {
  EnterRoom();
  StandAt(100);
  SetGridCell(200, static_cast<int>(kStandY) + 11 + 9, CellKind::Solid);  // its bottom row
  StepWorld(kProjectile);
  StepWorld(kNoKey, 4);
  const ShotRecord& knife = player.knives[0];
  int frames = 0;
  while (knife.active == 1 && frames++ < 40) StepWorld();
  // Found at 186 (box 186..205) on a frame's start, it still makes that frame's move.
  EXPECT_EQ(knife.active, 0);
  EXPECT_DOUBLE_EQ(knife.x, 196);
}

TEST(PlayerKnife, CountSolidCellsInBoxCountsOnlySolidCells) {
  EnterRoom();
  ShotRecord shot{};
  shot.x = 100.9;
  shot.y = 50.5;
  shot.width = 20;
  shot.height = 10;
  EXPECT_EQ(CountSolidCellsInBox(shot), 0);
  SetGridCell(100, 50, CellKind::Solid);  // the truncated corner
  SetGridCell(119, 59, CellKind::Solid);  // the far corner
  SetGridCell(120, 59, CellKind::Solid);  // just outside
  SetGridCell(110, 55, CellKind::Platform);
  SetGridCell(111, 55, CellKind::LiftTop);
  EXPECT_EQ(CountSolidCellsInBox(shot), 2);
  shot.x = -10;  // partly left of the map: only the edge column inside counts
  EXPECT_EQ(CountSolidCellsInBox(shot), 10);
}

// ---- time stop ----

std::vector<WorldStep> stepsSeen;
void RecordStep(WorldStep step) { stepsSeen.push_back(step); }
bool EnemiesMoved() {
  for (WorldStep s : stepsSeen)
    if (s == WorldStep::UpdateEnemies) return true;
  return false;
}

TEST(PlayerTimeStop, FullGaugeFreezesTheWorldForNinetyFrames) {
  EnterRoom();
  StandAt(200);
  player.timeGauge = kTimeGaugeFull;
  SetWorldStepObserver(RecordStep);
  std::vector<int> frozen;
  for (int frame = 0; frame <= 95; ++frame) {
    stepsSeen.clear();
    StepWorld(frame == 0 ? kSpecial : kNoKey);
    if (!EnemiesMoved()) frozen.push_back(frame);
    if (frame == 0) {
      EXPECT_EQ(player.timeGauge, 8900);
    }
  }
  SetWorldStepObserver(nullptr);
  ASSERT_EQ(frozen.size(), 90u);
  EXPECT_EQ(frozen.front(), 1);
  EXPECT_EQ(frozen.back(), 90);
  EXPECT_EQ(player.timeStopActive, 0);
  EXPECT_EQ(player.timeGauge, 0);
  EXPECT_EQ(CountSound(sound::kTime), 1);
}

TEST(PlayerTimeStop, NothingBelowAFullGaugeOrDuringAWindUp) {
  const struct {
    int gauge;
    bool inWindUp;
    int active;
    int gaugeAfter;
  } cases[] = {{8999, false, 0, 8999}, {9000, true, 0, 9000}, {9000, false, 1, 8900}, {9500, false, 1, 9000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gauge << " " << c.inWindUp);
    EnterRoom();
    StandAt(200);
    if (c.inWindUp) StepWorld(kAttack);
    player.timeGauge = c.gauge;
    StepWorld(kSpecial);
    EXPECT_EQ(player.timeStopActive, c.active);
    EXPECT_EQ(player.timeGauge, c.gaugeAfter);
    EXPECT_EQ(CountSound(sound::kTime), c.active);
  }
}

TEST(PlayerTimeStop, GaugeIsCappedEveryFrame) {
  EnterRoom();
  StandAt(200);
  player.timeGauge = 12000;
  StepWorld();
  EXPECT_EQ(player.timeGauge, kTimeGaugeFull);
}

// ---- hurt and death ----

TEST(PlayerHurt, KnockBackLockAndInvincibility) {
  for (int side : {0, 1}) {
    SCOPED_TRACE(side);
    EnterRoom();
    StandAt(300);
    HitFrom(side, 2);
    const double away = side == 1 ? -1 : 1;
    const unsigned toward = side == 1 ? kRight : kLeft;  // held all along
    for (int frame = 1; frame <= 92; ++frame) {
      StepWorld(toward);
      const double pushed = frame <= 10 ? frame : frame <= 15 ? 10 : 10 + 0.2 * std::min(frame - 15, 5);
      if (frame <= 22) {
        EXPECT_NEAR((player.x - 300) * away, pushed, 1e-9) << frame;
      }
      EXPECT_EQ(player.controlLock, frame <= 21 ? 1 : 0) << frame;
      EXPECT_EQ(player.hurt, frame <= 90 ? 1 : 0) << frame;
      EXPECT_EQ(player.facing, side) << frame;
    }
    EXPECT_EQ(player.hurtTimer, 0);
    // Free since frame 23: she walked back toward the source 2 pixels a frame.
    EXPECT_NEAR((player.x - 300) * away, 11 - 2 * 70, 1e-9);
    EXPECT_EQ(CountSound(sound::kDamage), 1);
    EXPECT_EQ(stagePhase, static_cast<int>(StagePhase::Playing));
  }
}

// A press while she is knocked back is kept: once her control returns (in the 23rd frame) it
// jumps if it came within the last 10 frames, and, released since, it is cut at once.
TEST(PlayerHurt, JumpPressedDuringTheKnockBackFiresWhenSheIsFree) {
  const struct {
    int pressFrame;
    bool jumps;
  } cases[] = {{13, false}, {14, true}, {21, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pressFrame);
    EnterRoom();
    StandAt(300);
    HitFrom(1, 1);
    for (int frame = 1; frame <= 22; ++frame) {
      StepWorld(frame == c.pressFrame ? kJump : kNoKey);
      ASSERT_EQ(player.airborne, 0) << frame;
    }
    StepWorld();
    EXPECT_EQ(player.airborne, c.jumps ? 1 : 0);
    EXPECT_DOUBLE_EQ(player.vy, c.jumps ? -20 : 0);
  }
}

TEST(PlayerHurt, KnockedAgainstAWallStopsThere) {
  EnterRoom();
  StandAt(300);
  WallColumn(300 - 1 - 3, 300, kFloorRow - 1);  // three empty columns behind her
  HitFrom(1, 1);
  StepWorld(kNoKey, 15);
  EXPECT_DOUBLE_EQ(player.x, 298);
}

TEST(PlayerHurt, HangsInTheAirForFiveFramesAndEndsHerAction) {
  EnterRoom();
  FloatAt(200, 100);
  StepWorld(kAttack);
  ASSERT_EQ(player.airAttackTimer, 2);
  HitFrom(1, 1);
  StepWorld();
  EXPECT_EQ(player.airAttackTimer, 0);
  const double y = player.y;
  StepWorld(kNoKey, 5);
  EXPECT_DOUBLE_EQ(player.y, y);
  StepWorld(kNoKey, 2);
  EXPECT_GT(player.y, y);
}

TEST(PlayerHurt, LethalHitHoldsThePictureThenDying) {
  EnterRoom();
  StandAt(300);
  HitFrom(1, player.hp);
  const int blanks = headless::BlanksWaited();
  StepWorld(kLeft);
  EXPECT_EQ(CountSound(sound::kDamage), 0);
  EXPECT_EQ(headless::BlanksWaited(), blanks);
  EXPECT_EQ(stagePhase, static_cast<int>(StagePhase::Playing));
  StepWorld(kLeft);
  EXPECT_EQ(headless::BlanksWaited() - blanks, 30);
  EXPECT_EQ(stagePhase, static_cast<int>(StagePhase::Dying));
  const double x = player.x;
  StepWorld(kLeft, 5);
  EXPECT_DOUBLE_EQ(player.x, x);  // the world no longer moves her
  EXPECT_EQ(headless::BlanksWaited() - blanks, 30);
}

TEST(PlayerHurt, AHitDuringASlideStandsHerUp) {
  EnterRoom();
  StandAt(300);
  StepWorld(kDown | kAttack);
  StepWorld(kDown, 3);
  HitFrom(0, 1);
  StepWorld(kDown);
  EXPECT_EQ(player.slideTimer, 0);
  EXPECT_EQ(player.height, 43);
  EXPECT_DOUBLE_EQ(player.y, kStandY);
  EXPECT_EQ(player.moveDir, 1);  // the knock-back direction survives
}

}  // namespace
