#include "platform/frame.h"

#include <cstdio>

#include "platform/core/backend.h"
#include "platform/core/images.h"
#include "platform/core/picture.h"
#include "platform/core/sound_system.h"
#include "platform/log.h"
#include "platform/random.h"

namespace {
backend::WindowSettings settings;
bool started = false;
}  // namespace

// The window's icon is built into the program.
int SetWindowIconId(int) { return 0; }

int ChangeWindowMode(int windowed) {
  settings.windowed = windowed != 0;
  return 0;
}

int SetScreenMode(int width, int height, int, int) {
  settings.width = width;
  settings.height = height;
  return 0;
}

// The picture is 320x240 whatever the screen mode; a 640x480 one shows it doubled anyway.
int SetSmallScreenEmulation(int) { return 0; }

int SetWindowTitle(const char* title) {
  settings.title = title ? title : "";
  return 0;
}

int ClaimSingleInstance() {
  if (backend::ClaimInstance(settings)) return 0;
  std::fprintf(stderr, "%s is already running\n", settings.title.c_str());
  return -1;
}

int StartKit() {
  if (started) return 0;
  // A refused copy must leave the running copy's log alone, so it is told before the log opens.
  if (ClaimSingleInstance() != 0) return -1;
  OpenKitLog();
  if (!backend::Start(settings)) {
    LogLine("kit: start failed");
    CloseKitLog();
    return -1;
  }
  kitcore::ClearPicture();
  kitcore::ResetDrawState();
  SeedRandom(backend::InitialSeed());
  kitcore::StartSoundSystem();
  started = true;
  LogLine("kit: started %dx%d %s", settings.width, settings.height, settings.windowed ? "windowed" : "full screen");
  return 0;
}

int SelectDrawTarget(int) { return 0; }

int PumpMessages() { return backend::Pump(); }

int ClearDrawTarget(int) {
  backend::HoldWhileInactive();
  if (!backend::CanClear()) return -1;
  kitcore::ClearPicture();
  return 0;
}

int PresentFrame() {
  backend::Present(kitcore::Picture());
  return 0;
}

int WaitVerticalBlanks(int n) {
  if (n < 0) return 0;
  backend::HoldWhileInactive();
  // A wait of 0 still lasts until the next refresh begins.
  int ticks = n == 0 ? 1 : n;
  for (int i = 0; i < ticks; ++i)
    if (backend::WaitTick() != 0) return -1;
  return 0;
}

int EndKit() {
  if (!started) return 0;
  kitcore::EndSoundSystem();
  kitcore::ReleaseAllImages();
  backend::End();
  LogLine("kit: ended");
  CloseKitLog();
  started = false;
  settings = {};  // a later start begins from the kit's defaults again
  return 0;
}

void EndProcess(int exitCode) {
  EndKit();
  backend::Exit(exitCode);
}
