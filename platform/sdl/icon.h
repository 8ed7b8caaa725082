#pragma once
#include <SDL.h>

namespace sdlkit {
// The program's own icon, drawn in code so the binary needs no file to show it.
void SetWindowIcon(SDL_Window* window);
}  // namespace sdlkit
