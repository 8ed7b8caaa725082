/*
 * Storage for the run values; each starts at zero, and ResetRunGlobals returns all but the stage
 * phase there.
 */
#include "state/run_values.h"

int scene;
int stagesUnlocked;
int bossRushMode;
int bossRushFrames;
int startedFromBeginning;
int keepLifeOnEntry;
int checkpoint;
int livesLeft;
int hitStopFrames;
int stagePhase;

void ResetRunGlobals() {
  scene = stagesUnlocked = bossRushMode = bossRushFrames = startedFromBeginning = 0;
  keepLifeOnEntry = checkpoint = livesLeft = hitStopFrames = 0;
}
