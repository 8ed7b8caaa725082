// Stage set-up: puts the world in its starting state for the current scene and checkpoint.
#pragma once

void ResetStage();
