// What the kit's shared code asks of a backend (SDL2 for play, headless for tests and tools).
// Exactly one backend is linked into a program.
#pragma once
#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace backend {

struct WindowSettings {
  bool windowed = false;  // without ChangeWindowMode(1) the game runs full screen
  int width = 320;        // the screen mode asked for: 320x240, or 640x480 showing the picture doubled
  int height = 240;
  std::string title;
};

// Makes sure this is the only running copy, before the kit touches any file; false when another
// copy runs.
bool ClaimInstance(const WindowSettings& settings);
// Makes the window and whatever presents the picture; false when that fails.
bool Start(const WindowSettings& settings);
// 0 to go on, -1 once the window has been closed; holds while the window is inactive.
int Pump();
// Shows the 320x240 ARGB picture, then waits for the next tick of the 60 Hz clock.
void Present(const std::uint32_t* picture);
// Waits for the next tick, pumping messages meanwhile; -1 when the window closed meanwhile.
int WaitTick();
// Holds while the window is inactive (the inactive freeze), pumping messages.
void HoldWhileInactive();
// Fills 256 bytes by DirectInput key code; false when the keyboard cannot be read.
bool ReadKeys(std::uint8_t* keys);
std::uint32_t ReadJoypad();
// False when the picture cannot be cleared.
bool CanClear();
void LocalTime(DateTimeRecord* out);
std::uint64_t InitialSeed();
void End();
[[noreturn]] void Exit(int exitCode);

}  // namespace backend
