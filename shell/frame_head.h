// The head of a frame, which every screen's loop and the scene loop share; apart from the scene
// dispatcher, which calls those screens.
#pragma once

// The head of every frame after the first pump: clearing and the keyboard read. False ends the
// screen's loop (and every loop around it, since each tests the same calls).
bool BeginFrame();
