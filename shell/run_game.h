// The program's entry and the scene dispatcher.
#pragma once

// -1 when the kit cannot start, 1 after the red-screen fallback, 0 after a normal end.
int RunGame();

// Runs the function of the current scene once; an unchanged scene is entered again next time.
void DispatchScene();
