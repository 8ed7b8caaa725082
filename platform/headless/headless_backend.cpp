#include <cstring>

#include "platform/core/backend.h"
#include "platform/core/picture.h"
#include "platform/headless/headless.h"

namespace headless {
namespace {
Script script;
int presented = 0;
int blanks = 0;
int holdPolls = 0;
bool closed = false;
bool active = true;
bool focusLost = false;  // the script's one loss of the focus has come
bool started = false;
backend::WindowSettings lastSettings;

int clearFailures = 0;
int keyboardFailures = 0;

// True while a scripted failure window is open; each failing call uses up one of its calls.
bool Fails(int from, int& failures) {
  if (from < 0 || presented < from || failures >= script.failingCalls) return false;
  ++failures;
  return true;
}

FrameInput CurrentInput() { return script.input ? script.input(presented) : FrameInput{}; }
}  // namespace

void Install(Script s) {
  script = std::move(s);
  presented = blanks = holdPolls = clearFailures = keyboardFailures = 0;
  closed = focusLost = false;
  active = true;
}

int FramesPresented() { return presented; }
int BlanksWaited() { return blanks; }
int HoldPolls() { return holdPolls; }
void CloseWindow() { closed = true; }
const std::uint32_t* Picture() { return kitcore::Picture(); }
const backend::WindowSettings& LastWindowSettings() { return lastSettings; }
bool Started() { return started; }
}  // namespace headless

namespace backend {
using namespace headless;

// Tests run side by side, each in a folder of its own, so none of them is another copy.
bool ClaimInstance(const WindowSettings&) { return true; }

bool Start(const WindowSettings& settings) {
  lastSettings = settings;
  if (script.failStart) return false;
  started = true;
  return true;
}

// The focus moves with the window messages the pump takes, and the pump holds at once, as the SDL
// backend's does.
int Pump() {
  if (presented >= script.frames) closed = true;
  if (!focusLost && script.inactiveFrom >= 0 && presented >= script.inactiveFrom) {
    focusLost = true;
    active = false;
  }
  HoldWhileInactive();
  return closed ? -1 : 0;
}

void Present(const std::uint32_t*) {
  ++presented;
  if (script.onPresent) script.onPresent(presented);
}

int WaitTick() {
  ++blanks;
  if (script.onWait) script.onWait();
  return closed ? -1 : 0;
}

void HoldWhileInactive() {
  while (!active && !closed) {
    ++holdPolls;
    if (script.onHoldPoll) script.onHoldPoll(holdPolls);
    if (holdPolls >= script.inactivePolls) active = true;
  }
}

bool ReadKeys(std::uint8_t* keys) {
  if (Fails(script.failKeyboardFrom, keyboardFailures)) return false;
  FrameInput in = CurrentInput();
  std::memcpy(keys, in.keys.data(), 256);
  return true;
}

std::uint32_t ReadJoypad() { return CurrentInput().pad; }

bool CanClear() { return !Fails(script.failClearFrom, clearFailures); }

void LocalTime(DateTimeRecord* out) { *out = script.localTime; }

std::uint64_t InitialSeed() { return script.seed; }

void End() { started = false; }

void Exit(int exitCode) { throw ProcessExit{exitCode}; }
}  // namespace backend
