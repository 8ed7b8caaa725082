// The kit's keyboard and joypad reads.
#pragma once
#include <cstdint>

// DirectInput key codes, the index space of the 256-byte keyboard state.
namespace keycode {
inline constexpr int Escape = 0x01;
inline constexpr int A = 0x1E;
inline constexpr int Z = 0x2C;
inline constexpr int X = 0x2D;
inline constexpr int C = 0x2E;
inline constexpr int Return = 0x1C;
inline constexpr int Space = 0x39;
inline constexpr int Up = 0xC8;
inline constexpr int Left = 0xCB;
inline constexpr int Right = 0xCD;
inline constexpr int Down = 0xD0;
}  // namespace keycode

// Fills 256 bytes, 1 for every key held now. 0, non-zero when input is unavailable.
int ReadKeyboardState(std::uint8_t* keyStates);

// The joypad bit word of pad 1 (bit 0 down, 1 left, 2 right, 3 up, bit 3+n button n); 0 without a pad.
int ReadJoypadBits(int pad);
