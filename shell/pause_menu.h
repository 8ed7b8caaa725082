// The pause menu over the dimmed stage.
#pragma once

// Runs until the player resumes (scene unchanged), goes back to the title (scene Title) or
// restarts the run (scene Restart). The world does not move while it is open.
void RunPauseMenu();
