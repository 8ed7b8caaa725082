// The options menu, opened from the title menu, and the score view it opens. Neither changes the scene.
#pragma once

void RunOptionsMenu();
// Both score tables side by side until attack or jump is held after the fade-in.
void RunScoreView();
