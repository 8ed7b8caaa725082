// Placeholder until the boss scenes land.
#include "shell/scenes.h"

void RunStage1BossScene() {}
void RunStage2BossScene() {}
void RunStage3BossScene() {}
void RunFinalBossScene() {}
