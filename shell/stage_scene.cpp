// Placeholder until the stage scenes land.
#include "shell/scenes.h"

void RunStage1Scene() {}
void RunStage2Scene() {}
void RunStage3Scene() {}
void RunStage4Scene() {}
