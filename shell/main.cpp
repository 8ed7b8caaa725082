/*
 * Catches end signals, then returns whatever RunGame's whole run gives back.
 */
#include "platform/frame.h"
#include "shell/run_game.h"

int main() {
  CatchEndSignals();
  return RunGame();
}
