// The functions the dispatcher runs for each scene.
#pragma once
#include "shell/scene_frame.h"

void RunTitleMenu();
void RunKeyConfigMenu();
void RunStage1Scene();
void RunStage2Scene();
void RunStage3Scene();
void RunStage4Scene();
void RunStage1BossScene();
void RunStage2BossScene();
void RunStage3BossScene();
void RunFinalBossScene();
void RunClearResultScene();
void RunBossRushResultScene();
void RunBossRushUnlockScene();

// A stage or boss scene one frame at a time, for tools that save and restore the game between
// frames. The scene's function runs the same three: the entry (its map and set-up, for the scene
// in `scene`), one frame of its loop per call until one leaves, and what follows the loop.
void EnterStageScene();
// The world x at which the stage being played is cleared.
double StageGoalLine();
SceneStep StepStageScene();
void LeaveStageScene();
void EnterBossScene();
SceneStep StepBossScene();
void LeaveBossScene();
