// The first and the last frame of each of the heroine's action windows that the action and
// movement tests leave open: each boundary as a pair of frames, one on each side of it.
#include <gtest/gtest.h>

#include <vector>

#include "simulation/player.h"
#include "simulation/player_actions.h"
#include "simulation/sound_events.h"
#include "state/asset_tables.h"
#include "tests/support/heroine_room.h"
#include "tests/support/world_harness.h"

namespace {

using namespace testing_support;
using world::player;

// Steps until the frame she touches down in; false when she does not.
bool FallToTheFloor() {
  for (int frame = 0; frame < 200; ++frame) {
    StepWorld();
    if (player.airborne == 0) return true;
  }
  return false;
}

// ---- jumps ----

// After a ground jump, a fresh press reads the previous frame's count of frames in the air: on
// her 6th frame after the take-off that count is 5, too late for the ground jump's grace (which
// counts this frame too) and too early for the air jump, so the press does nothing; on the 7th
// the air jump comes.
TEST(PlayerWindows, AirJumpComesOnTheSeventhFrameAfterTheTakeOff) {
  const struct {
    int pressFrame;  // counted from the take-off frame, which is 0
    bool airJump;
  } cases[] = {{6, false}, {7, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pressFrame);
    EnterRoom();
    StandAt(200);
    StepWorld(kJump);
    StepWorld(kNoKey, c.pressFrame - 1);
    ASSERT_EQ(player.airborne, 1);
    ASSERT_EQ(airborneFrames, c.pressFrame - 1);  // what the press reads
    const double vy = player.vy;
    StepWorld(kJump);
    EXPECT_EQ(player.airJumpsLeft, c.airJump ? 0 : 1);
    EXPECT_DOUBLE_EQ(player.vy, c.airJump ? -40 : vy + 2.2);
    EXPECT_EQ(CountSound(sound::kSwing), c.airJump ? 1 : 0);
    EXPECT_EQ(CountSound(sound::kJump), 1);  // the take-off's only
  }
}

// A jump from the ground is heard from her 6th frame on it (the landing frame is the first).
TEST(PlayerWindows, JumpSoundFromTheSixthFrameOnTheGround) {
  for (int groundFrame : {5, 6}) {
    SCOPED_TRACE(groundFrame);
    EnterRoom();
    FloatAt(200, 300);
    ASSERT_TRUE(FallToTheFloor());
    StepWorld(kNoKey, groundFrame - 2);
    ASSERT_EQ(player.airborne, 0);
    StepWorld(kJump);
    EXPECT_DOUBLE_EQ(player.vy, -35);
    EXPECT_EQ(CountSound(sound::kJump), groundFrame >= 6 ? 1 : 0);
  }
}

// A release cuts the rise while it is faster than 2 pixels a frame: the speed after gravity's
// 6th frame (-21.8) is still cut, after its 7th (-19.6) no longer.
TEST(PlayerWindows, ReleaseCutsTheRiseUpToItsFourteenthFrame) {
  const struct {
    int heldFrames;  // the press frame included; released on the frame after
    bool cut;
  } cases[] = {{14, true}, {15, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heldFrames);
    EnterRoom();
    StandAt(200);
    StepWorld(kJump, c.heldFrames);
    const double vy = player.vy;
    StepWorld(kNoKey);
    EXPECT_NEAR(player.vy, c.cut ? -20 : vy + 2.2, 1e-12);
    EXPECT_EQ(riseFrames, c.cut ? 30 : c.heldFrames);
  }
}

// ---- swings ----

TEST(PlayerWindows, AirSwingBladeIsOutOnItsFrames5To9AndItEndsOnItsTwentieth) {
  EnterRoom();
  FloatAt(200, 100);
  std::vector<int> live;
  for (int frame = 1; frame <= 20; ++frame) {
    StepWorld(frame == 1 ? kAttack : kNoKey);
    ASSERT_EQ(player.airborne, 1);
    if (player.hitBoxActive == 1) live.push_back(frame);
    EXPECT_EQ(player.airAttackTimer, frame <= 19 ? frame + 1 : 0) << frame;
  }
  EXPECT_EQ(live, (std::vector<int>{5, 6, 7, 8, 9}));
}

// Both swings: a press in the wind-up (up to frame 5) is lost, a press from frame 6 to the last,
// 20, starts the other swing, and a press on frame 21 finds the swing over and starts the first.
TEST(PlayerWindows, SwingChainsFromItsSixthToItsTwentiethFrame) {
  const struct {
    int pressFrame;
    bool starts;
    int combo;
  } cases[] = {{5, false, 0}, {6, true, 1}, {20, true, 1}, {21, true, 0}};
  for (bool air : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << (air ? "air" : "ground") << " frame " << c.pressFrame);
      EnterRoom();
      if (air)
        FloatAt(200, 20);
      else
        StandAt(200);
      StepWorld(kAttack);
      StepWorld(kNoKey, c.pressFrame - 2);
      StepWorld(kAttack);
      ASSERT_EQ(player.airborne, air ? 1 : 0);
      const std::int32_t timer = air ? player.airAttackTimer : player.groundAttackTimer;
      EXPECT_EQ(timer, c.starts ? 2 : c.pressFrame + 1);
      EXPECT_EQ(air ? player.airCombo : player.groundCombo, c.combo);
      EXPECT_EQ(CountSound(sound::kSwing), c.starts ? 2 : 1);
    }
}

// What a swing's wind-up keeps from starting, and from which of its frames it may: the air jump
// and the knife are looked at before the swing frees her in its 5th frame, time stop after.
TEST(PlayerWindows, SwingWindUpHoldsOffTheOtherActionsUntilItsBladeIsOut) {
  enum class Then { AirJump, Knife, TimeStop };
  const struct {
    Then then;
    int pressFrame;
    bool starts;
  } cases[] = {{Then::AirJump, 5, false}, {Then::AirJump, 6, true},   {Then::Knife, 5, false},
               {Then::Knife, 6, true},    {Then::TimeStop, 4, false}, {Then::TimeStop, 5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.then) << " on frame " << c.pressFrame);
    EnterRoom();
    if (c.then == Then::AirJump) {
      FloatAt(200, 100);
      player.airJumpsLeft = 1;  // as after leaving the ground
    } else {
      StandAt(200);
      player.timeGauge = kTimeGaugeFull;
    }
    StepWorld(kAttack);
    StepWorld(kNoKey, c.pressFrame - 2);
    switch (c.then) {
      case Then::AirJump:
        StepWorld(kJump);
        EXPECT_EQ(player.airJumpsLeft, c.starts ? 0 : 1);
        EXPECT_EQ(player.vy == -40, c.starts);
        break;
      case Then::Knife:
        StepWorld(kProjectile);
        EXPECT_EQ(player.knifeTimer, c.starts ? 2 : 0);
        EXPECT_EQ(player.groundAttackTimer, c.starts ? 0 : c.pressFrame + 1);
        break;
      case Then::TimeStop:
        StepWorld(kSpecial);
        EXPECT_EQ(player.timeStopActive, c.starts ? 1 : 0);
        EXPECT_EQ(CountSound(sound::kTime), c.starts ? 1 : 0);
        break;
    }
  }
}

// ---- slide ----

// The slide's last frame, 25, still bars a new slide (down and attack cancel it into a swing);
// on frame 26 she may slide again.
TEST(PlayerWindows, NextSlideFromTheFrameAfterTheLast) {
  for (int pressFrame : {25, 26}) {
    SCOPED_TRACE(pressFrame);
    EnterRoom();
    StandAt(300);
    StepWorld(kDown | kAttack);
    StepWorld(kDown, pressFrame - 2);
    StepWorld(kDown | kAttack);
    const bool slides = pressFrame == 26;
    EXPECT_EQ(player.slideTimer, slides ? 2 : 0);
    EXPECT_EQ(player.height, slides ? 16 : 43);
    EXPECT_EQ(player.groundAttackTimer, slides ? 0 : 2);
    EXPECT_EQ(CountSound(sound::kSlide), slides ? 2 : 1);
  }
}

// ---- knife ----

// Busy (no other action, no jump) through frame 4; held in place until the throw ends in its
// 20th frame, so a held direction walks her from the 21st.
TEST(PlayerWindows, KnifeThrowBusyToFrame4AndHoldsHerToFrame20) {
  EnterRoom();
  StandAt(100);
  for (int frame = 1; frame <= 21; ++frame) {
    StepWorld(frame == 1 ? kProjectile : kRight);
    EXPECT_EQ(player.actionBusy, frame <= 4 ? 1 : 0) << frame;
    EXPECT_EQ(player.knifeTimer, frame <= 19 ? frame + 1 : 0) << frame;
    EXPECT_EQ(player.actionLock, frame <= 19 ? 1 : 0) << frame;
    EXPECT_DOUBLE_EQ(player.x, frame <= 20 ? 100 : 102) << frame;
  }
}

// ---- hurt ----

// Her fall stops for the knock-back's first 5 frames: gravity's speed of each of those frames is
// taken away again, so she moves again in the 7th.
TEST(PlayerWindows, HurtHangsInTheAirToItsSixthFrame) {
  EnterRoom();
  FloatAt(200, 100);
  HitFrom(1, 1);
  StepWorld();
  const double y = player.y;
  for (int frame = 2; frame <= 7; ++frame) {
    StepWorld();
    if (frame <= 6)
      EXPECT_DOUBLE_EQ(player.y, y) << frame;
    else
      EXPECT_NEAR(player.y, y + 0.22, 1e-12);
  }
}

}  // namespace
