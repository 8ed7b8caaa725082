/*
 * Turns joypad 1 and keyboard state into the held flags; the world update shifts the history
 * before reading, so Pressed compares this frame's read with the one before.
 */
#include "state/input.h"

#include "platform/input.h"

std::uint8_t keyStates[256];
InputState input;
int padMaskAttack, padMaskJump, padMaskProjectile, padMaskSpecial, padMaskPause;

namespace {
// A flag is held when either its joypad bit or its key is down; a mask of zero leaves only the
// key.
int Held(int bits, int mask, int key) { return (bits & mask) != 0 || keyStates[key] != 0 ? 1 : 0; }
}  // namespace

void ReadInput() {
  const int bits = ReadJoypadBits(1);
  input.up = Held(bits, 0x8, keycode::Up);
  input.left = Held(bits, 0x2, keycode::Left);
  input.down = Held(bits, 0x1, keycode::Down);
  input.right = Held(bits, 0x4, keycode::Right);
  input.attack = Held(bits, padMaskAttack, keycode::Z);
  input.jump = Held(bits, padMaskJump, keycode::X);
  input.projectile = Held(bits, padMaskProjectile, keycode::C);
  input.special = Held(bits, padMaskSpecial, keycode::A);
  input.pause = Held(bits, padMaskPause, keycode::Escape);
}

void ShiftInputHistory() {
  input.upPrev = input.up;
  input.downPrev = input.down;
  input.rightPrev = input.right;
  input.leftPrev = input.left;
  input.attackPrev = input.attack;
  input.jumpPrev = input.jump;
  input.projectilePrev = input.projectile;
  input.specialPrev = input.special;
  input.pausePrev = input.pause;
}
