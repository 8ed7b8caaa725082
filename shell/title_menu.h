// The menus between the title picture and a run. RunTitleMenu itself is declared in scenes.h.
#pragma once

// A new run, a run from a chosen stage, or boss rush; called by the title menu.
void RunStartMenu();
// Stages 1 to 4 as far as they are unlocked; called by the start menu.
void RunStageSelectMenu();
