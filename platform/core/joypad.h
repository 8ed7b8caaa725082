// The joypad bit word from a controller's raw state, shared by every backend.
#pragma once
#include <cstdint>

namespace kitcore {
// The directions of a D-pad or hat switch: a held direction puts its axis at full travel,
// whatever the stick says.
namespace dpad {
constexpr unsigned kUp = 1, kRight = 2, kDown = 4, kLeft = 8;
}

// An axis of -32768..32767 on the game's scale of -1000..1000, with 35% of the travel as dead zone.
int ScaleAxis(int raw);
// axisX, axisY raw; buttons: bit n-1 set while button n (1..24) is held; directions: dpad bits.
std::uint32_t JoypadBits(int axisX, int axisY, std::uint32_t buttons, unsigned directions = 0);
}  // namespace kitcore
