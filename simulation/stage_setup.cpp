// Placeholder until the stage set-up lands: what the menus rely on.
#include "simulation/stage_setup.h"

#include "platform/text.h"
#include "shell/input.h"
#include "shell/run_game.h"

int stagePhase;

void ResetStage() {
  SetTextWeight(1);
  SetTextSize(11);
  stagePhase = 0;
  if (SceneIs(SceneId::Title)) livesLeft = 3;
  input.right = 0;
  input.left = 0;
  keepLifeOnEntry = 0;
}
