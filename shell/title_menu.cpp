// Placeholder until the title menus land: black frames until the window closes.
#include "platform/frame.h"
#include "shell/run_game.h"
#include "shell/scenes.h"

void RunTitleMenu() {
  if (PumpMessages() != 0) return;
  while (BeginFrame()) {
    PresentFrame();
    if (PumpMessages() != 0) return;
  }
}
