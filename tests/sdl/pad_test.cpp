// The SDL backend's joypad read, with SDL's virtual joysticks standing in for real pads: one that
// SDL knows as a game controller and one it does not, each with its D-pad held in every direction.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "platform/frame.h"
#include "platform/input.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempWorkingDir;

// The direction bits of the joypad word: down 0x1, left 0x2, right 0x4, up 0x8.
struct Direction {
  const char* name;
  Uint8 hat;
  SDL_GameControllerButton button;  // the same direction on a game controller's D-pad
  std::uint32_t bits;
};

const Direction kDirections[] = {
    {"up", SDL_HAT_UP, SDL_CONTROLLER_BUTTON_DPAD_UP, 0x8},
    {"right", SDL_HAT_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x4},
    {"down", SDL_HAT_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x1},
    {"left", SDL_HAT_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x2},
};

class VirtualPad : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    // The dummy video driver's window never has the focus, without which SDL drops pad input.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    SetWindowTitle("Quorvane");
    ChangeWindowMode(1);
    ASSERT_EQ(StartKit(), 0);
    // A pad plugged into this machine would be opened before ours.
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real joystick is connected";
  }
  void TearDown() override {
    if (pad) SDL_JoystickClose(pad);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    EndKit();
  }
  // Attaches a virtual pad and lets the kit open it as the first pad.
  void Attach(SDL_JoystickType type, int axes, int buttons, int hats) {
    index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
    ASSERT_GE(index, 0) << SDL_GetError();
    pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    PumpMessages();
  }

  TempWorkingDir dir;
  int index = -1;
  SDL_Joystick* pad = nullptr;
};

TEST_F(VirtualPad, UnrecognisedPadsHatMovesLikeADPad) {
  Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 1);
  ASSERT_FALSE(SDL_IsGameController(index)) << "this case is about a pad SDL has no mapping for";
  EXPECT_EQ(ReadJoypadBits(1), 0);
  for (const Direction& d : kDirections) {
    SDL_JoystickSetVirtualHat(pad, 0, d.hat);
    EXPECT_EQ(ReadJoypadBits(1), static_cast<int>(d.bits)) << d.name;
  }
  SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_LEFTDOWN);
  EXPECT_EQ(ReadJoypadBits(1), 0x3) << "diagonal";
  // The hat wins over a stick held the other way, as a game controller's D-pad does.
  SDL_JoystickSetVirtualAxis(pad, 0, 32767);
  SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_LEFT);
  EXPECT_EQ(ReadJoypadBits(1), 0x2);
  SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_CENTERED);
  EXPECT_EQ(ReadJoypadBits(1), 0x4) << "centred hat: the stick again";
  // Raw buttons stay buttons 1..n, from bit 4 up.
  SDL_JoystickSetVirtualAxis(pad, 0, 0);
  SDL_JoystickSetVirtualButton(pad, 2, 1);
  EXPECT_EQ(ReadJoypadBits(1), 0x40);
}

TEST_F(VirtualPad, GameControllersDPadMoves) {
  Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_TRUE(SDL_IsGameController(index));
  for (const Direction& d : kDirections) {
    SDL_JoystickSetVirtualButton(pad, d.button, 1);
    EXPECT_EQ(ReadJoypadBits(1), static_cast<int>(d.bits)) << d.name;
    SDL_JoystickSetVirtualButton(pad, d.button, 0);
  }
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
  EXPECT_EQ(ReadJoypadBits(1), 0x1000) << "Start is button 9";
}

}  // namespace
