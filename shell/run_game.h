// The program's entry and the scene dispatcher.
#pragma once

// -1 when the kit cannot start, 1 after the red-screen fallback, 0 after a normal end.
int RunGame();

// Runs the function of the current scene once; an unchanged scene is entered again next time.
void DispatchScene();

// The head of every frame after the first pump: clearing and the keyboard read. False ends the
// screen's loop (and every loop around it, since each tests the same calls).
bool BeginFrame();
