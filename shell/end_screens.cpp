// Placeholder until the end screens land.
#include "shell/scenes.h"

void RunClearResultScene() {}
void RunBossRushResultScene() {}
void RunBossRushUnlockScene() {}
