/*
 * Turns a controller's raw axes, D-pad and buttons into the game's joypad word: down, left, right
 * and up in bits 0 to 3, and the buttons in bits 4 to 27.
 */
#include "platform/core/joypad.h"

#include <algorithm>

namespace kitcore {

int ScaleAxis(int raw) {
  raw = std::clamp(raw, -32767, 32767);
  // Dead zone 3500 of 10000: a deflection under 35% reads as centred.
  if (static_cast<long>(std::abs(raw)) * 10000 < 3500L * 32767) return 0;
  // For example, 16384 reads as 500; 11468 falls in the dead zone, while 11469 gives 350.
  return raw * 1000 / 32767;
}

std::uint32_t JoypadBits(int axisX, int axisY, std::uint32_t buttons, unsigned directions) {
  if (directions & dpad::kLeft) axisX = -32767;
  if (directions & dpad::kRight) axisX = 32767;
  if (directions & dpad::kUp) axisY = -32767;
  if (directions & dpad::kDown) axisY = 32767;
  std::uint32_t bits = 0;
  const int x = ScaleAxis(axisX), y = ScaleAxis(axisY);
  if (y > 0) bits |= 0x1;
  if (x < 0) bits |= 0x2;
  if (x > 0) bits |= 0x4;
  if (y < 0) bits |= 0x8;
  bits |= (buttons & 0xFFFFFFu) << 4;
  return bits;
}

}  // namespace kitcore
