// The stage-1 boss's and the stage-2 boss's sprites.
#pragma once
#include "rendering/boss_sprites_34.h"

struct EnemyRecord;

BossLook ChooseStage1BossLook(const EnemyRecord& e);
BossLook ChooseStage2BossLook(const EnemyRecord& e);

// Each draws the boss in slot index: one picture, centred on its box (or on the width of the
// picture the look names), its top at the box's top (stage 1) or 10 pixels above it (stage 2).
void DrawStage1Boss(int index);
void DrawStage2Boss(int index);
