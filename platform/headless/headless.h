// The headless backend's controls for tests and tools: scripted input per frame, a hook at each
// present, counted waits, a fixed clock and seed. The picture stays in memory.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "platform/clock.h"
#include "platform/core/backend.h"

namespace headless {

struct FrameInput {
  std::array<std::uint8_t, 256> keys{};
  std::uint32_t pad = 0;
};

struct Script {
  // The window closes once this many frames have been presented.
  int frames = 1;
  // Input of a frame, by the number of frames presented before it; empty means no key.
  std::function<FrameInput(int frame)> input;
  // Called after each present with the number of frames presented so far (1 for the first).
  std::function<void(int frame)> onPresent;
  // Called at each refresh waited by WaitVerticalBlanks, after it has been counted; with the
  // presents, these are every refresh the game lets pass (a tool mixes sound in step with them).
  std::function<void()> onWait = nullptr;
  // From this frame on, clearing or the keyboard read fails (-1: never), for this many calls.
  int failClearFrom = -1;
  int failKeyboardFrom = -1;
  int failingCalls = 1 << 30;
  // Another window takes the focus at the pump after this many frames have been presented (-1:
  // never); the kit holds there, as it does while its window is inactive, and the focus comes back
  // after this many polls of the hold.
  int inactiveFrom = -1;
  int inactivePolls = 0;
  // Called at each poll of a hold with the polls so far (1 for the first); it may close the window.
  std::function<void(int poll)> onHoldPoll = nullptr;
  // The window cannot be made: StartKit fails.
  bool failStart = false;
  DateTimeRecord localTime{2026, 1, 1, 12, 0, 0};
  std::uint64_t seed = 1;
};

// Installs a script and resets every counter; call before StartKit or RunGame.
void Install(Script script);

int FramesPresented();
// Refreshes waited by WaitVerticalBlanks (a wait of 0 counts one).
int BlanksWaited();
// Polls of every hold while the window was inactive.
int HoldPolls();
// Closes the window: the next pump reports it.
void CloseWindow();
const std::uint32_t* Picture();
// The window as the game asked for it at its last start.
const backend::WindowSettings& LastWindowSettings();
bool Started();

// Thrown by EndProcess, so a test sees the exit code instead of losing its process.
struct ProcessExit {
  int exitCode;
};

}  // namespace headless
