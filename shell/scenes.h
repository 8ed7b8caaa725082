// The functions the dispatcher runs for each scene.
#pragma once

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
