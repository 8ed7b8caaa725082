// The joypad bit word from a controller's raw state, shared by every backend.
#pragma once
#include <cstdint>

namespace kitcore {
// An axis of -32768..32767 on the game's scale of -1000..1000, with 35% of the travel as dead zone.
int ScaleAxis(int raw);
// axisX, axisY raw; buttons: bit n-1 set while button n (1..24) is held.
std::uint32_t JoypadBits(int axisX, int axisY, std::uint32_t buttons);
}  // namespace kitcore
