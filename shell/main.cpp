#include "shell/run_game.h"

int main() { return RunGame(); }
