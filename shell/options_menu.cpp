// Placeholder until the options menu lands: returns at once.
#include "shell/options_menu.h"

void RunOptionsMenu() {}
