/*
 * Keyboard and joypad reads for the game: a failed keyboard read clears all 256 key states, and
 * only pad 1 answers.
 */
#include "platform/input.h"

#include <cstring>

#include "platform/core/backend.h"

int ReadKeyboardState(std::uint8_t* keyStates) {
  backend::HoldWhileInactive();
  if (!backend::ReadKeys(keyStates)) {
    std::memset(keyStates, 0, 256);
    return -1;
  }
  return 0;
}

int ReadJoypadBits(int pad) {
  if (pad != 1) return 0;
  backend::HoldWhileInactive();
  return static_cast<int>(backend::ReadJoypad() & 0x0FFFFFFFu);
}
