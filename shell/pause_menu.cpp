// Placeholder until the pause menu lands: resumes at once.
#include "shell/pause_menu.h"

void RunPauseMenu() {}
