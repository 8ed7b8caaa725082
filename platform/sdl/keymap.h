// SDL scancodes to DirectInput key codes, the keyboard state's index space.
#pragma once
#include <SDL.h>

namespace sdlkit {
// 0 for a key that has no code.
int DirectInputCode(SDL_Scancode scancode);
}  // namespace sdlkit
