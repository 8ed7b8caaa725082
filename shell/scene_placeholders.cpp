// Scenes not built yet return at once; the title menu shows black frames so the game can be closed.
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
void RunKeyConfigMenu() {}
void RunStage1Scene() {}
void RunStage2Scene() {}
void RunStage3Scene() {}
void RunStage4Scene() {}
void RunStage1BossScene() {}
void RunStage2BossScene() {}
void RunStage3BossScene() {}
void RunFinalBossScene() {}
void RunClearResultScene() {}
void RunBossRushResultScene() {}
void RunBossRushUnlockScene() {}
