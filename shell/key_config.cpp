// Placeholder until the key configuration lands.
#include "shell/scenes.h"

void RunKeyConfigMenu() {}
