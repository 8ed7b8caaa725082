#include "platform/sdl/icon.h"

#include <cstdint>

namespace sdlkit {
void SetWindowIcon(SDL_Window* window) {
  // A 32x32 emblem: a violet ring with a silver blade through it, on a transparent ground.
  static std::uint32_t pixels[32 * 32];
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int dx = 2 * x - 31, dy = 2 * y - 31;
      const int d2 = dx * dx + dy * dy;
      std::uint32_t c = 0;
      if (d2 <= 30 * 30 && d2 >= 20 * 20) c = 0xFF7A3FD0;
      if (d2 < 20 * 20) c = 0xFF1C1030;
      if (x + y >= 30 && x + y <= 33 && x > 6 && x < 26) c = 0xFFE8E8F0;
      if (x - y > 8 && x - y < 12 && y > 14 && y < 26) c = 0xFF7A3FD0;
      pixels[y * 32 + x] = c;
    }
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, 32, 32, 32, 32 * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  SDL_SetWindowIcon(window, s);
  SDL_FreeSurface(s);
}
}  // namespace sdlkit
