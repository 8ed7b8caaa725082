/*
 * Begins each frame by clearing the draw target, then reading the keyboard.
 */
#include "shell/frame_head.h"

#include "platform/frame.h"
#include "platform/input.h"
#include "state/input.h"

// The && short-circuits, so a failed clear skips the keyboard read.
bool BeginFrame() { return ClearDrawTarget(0) == 0 && ReadKeyboardState(keyStates) == 0; }
