/*
 * Tests that ReadInput folds each key and the scripted headless pad into one flag per action, that
 * ShiftInputHistory followed by ReadInput reports a held action as a single press, that masks
 * match any of their bits, and that JoypadBits turns stick axes and buttons into pad bits. Each
 * fixture test starts with cleared input and keys, the default masks, and a pad reading 0.
 */
#include <gtest/gtest.h>

#include "platform/core/joypad.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "state/input.h"

namespace {

class InputReading : public ::testing::Test {
 protected:
  void SetUp() override {
    input = InputState{};
    for (auto& k : keyStates) k = 0;
    // These masks match the pad bits in the case table below, so each pad bit there sets exactly
    // one flag.
    padMaskAttack = 0x40, padMaskJump = 0x10, padMaskProjectile = 0x20;
    padMaskSpecial = 0x80, padMaskPause = 0x1000;
    SetPad(0);
  }
  void SetPad(std::uint32_t bits) {
    headless::Script s;
    // The script ignores the frame number and returns the same pad bits for every frame until
    // SetPad installs a new one.
    s.input = [bits](int) {
      headless::FrameInput in;
      in.pad = bits;
      return in;
    };
    headless::Install(s);
  }
};

TEST_F(InputReading, KeysAndPadFoldIntoOneFlagEach) {
  struct Case {
    int key;
    std::uint32_t pad;
    int InputState::*flag;
  };
  const Case cases[] = {
      {keycode::Up, 0x8, &InputState::up},           {keycode::Down, 0x1, &InputState::down},
      {keycode::Left, 0x2, &InputState::left},       {keycode::Right, 0x4, &InputState::right},
      {keycode::Z, 0x40, &InputState::attack},       {keycode::X, 0x10, &InputState::jump},
      {keycode::C, 0x20, &InputState::projectile},   {keycode::A, 0x80, &InputState::special},
      {keycode::Escape, 0x1000, &InputState::pause},
  };
  for (const Case& c : cases) {
    // Bit 0 of mode holds the key and bit 1 holds the button. Mode 2, for example, has the key up
    // and the pad bit set, and still expects the flag to be 1.
    for (int mode = 0; mode < 4; ++mode) {
      SCOPED_TRACE(testing::Message() << "key " << c.key << " mode " << mode);
      for (auto& k : keyStates) k = 0;
      keyStates[c.key] = mode & 1;
      SetPad(mode & 2 ? c.pad : 0);
      ReadInput();
      EXPECT_EQ(input.*c.flag, mode != 0 ? 1 : 0);
      // A sum of 1 shows that no other flag was set along with this one.
      int held = input.up + input.down + input.left + input.right + input.attack + input.jump + input.projectile +
                 input.special + input.pause;
      EXPECT_EQ(held, mode != 0 ? 1 : 0) << "only its own flag";
    }
  }
}

TEST_F(InputReading, KeyAndButtonHeldTogetherGiveOnePressAndNoNewOneOnRelease) {
  keyStates[keycode::Z] = 1;
  SetPad(0x40);
  ShiftInputHistory();
  ReadInput();
  EXPECT_TRUE(Pressed(input.attack, input.attackPrev));
  // attack stays 1 because of Z, and attackPrev is 1 after the shift, so Pressed sees no new edge.
  SetPad(0);  // the button is let go while Z stays down
  ShiftInputHistory();
  ReadInput();
  EXPECT_EQ(input.attack, 1);
  EXPECT_FALSE(Pressed(input.attack, input.attackPrev));
}

TEST_F(InputReading, MasksTestAnyOfTheirBits) {
  // 0x50 is 0x10 | 0x40, so either bit alone, or both, sets special.
  padMaskSpecial = 0x50;  // buttons 1 and 3 (a hand-edited save)
  for (std::uint32_t pad : {0x10u, 0x40u, 0x50u}) {
    SetPad(pad);
    ReadInput();
    EXPECT_EQ(input.special, 1) << pad;
  }
  padMaskPause = 0;
  SetPad(0xFFFFFFF);
  ReadInput();
  EXPECT_EQ(input.pause, 0) << "a mask of 0 never sets its flag";
}

TEST_F(InputReading, UpAndDownTogetherSetBoth) {
  keyStates[keycode::Up] = keyStates[keycode::Down] = 1;
  ReadInput();
  EXPECT_EQ(input.up, 1);
  EXPECT_EQ(input.down, 1);
}

TEST(JoypadBits, DeadZoneAndDirections) {
  struct Case {
    double x, y;  // share of full travel, -1..1
    std::uint32_t bits;
  };
  const Case cases[] = {
      {0.30, 0, 0},     {0.40, 0, 0x4},  {-0.40, 0, 0x2},   {0, 0.40, 0x1}, {0, -0.40, 0x8},
      {-0.30, 0.30, 0}, {1.0, 1.0, 0x5}, {-1.0, -1.0, 0xA}, {0.349, 0, 0},  {0.36, 0, 0x4},
  };
  for (const Case& c : cases) {
    // Each share is scaled to ±32767: 0.349 gives 11435 and no bit, while 0.36 gives 11796 and
    // right. Diagonals set both bits, as in 1.0,1.0, which gives right 0x4 | down 0x1 = 0x5.
    const int x = static_cast<int>(c.x * 32767), y = static_cast<int>(c.y * 32767);
    EXPECT_EQ(kitcore::JoypadBits(x, y, 0), c.bits) << c.x << "," << c.y;
  }
  EXPECT_EQ(kitcore::ScaleAxis(32767), 1000);
  EXPECT_EQ(kitcore::ScaleAxis(-32768), -1000);
}

TEST(JoypadBits, ButtonsFromBitFourUp) {
  // Button bit n lands on bit n + 4, so bit 23 tops out at bit 27.
  EXPECT_EQ(kitcore::JoypadBits(0, 0, 1u << 0), 0x10u);                 // button 1
  EXPECT_EQ(kitcore::JoypadBits(0, 0, 1u << 8), 0x1000u);               // button 9
  EXPECT_EQ(kitcore::JoypadBits(0, 0, 1u << 23), 0x8000000u);           // button 24
  EXPECT_EQ(kitcore::JoypadBits(0, 0, 0xFFFFFFFFu) & 0xF0000000u, 0u);  // bits 28..31 stay clear
}

}  // namespace
