// The stage-3 boss's and the final boss's sprites.
#pragma once

struct EnemyRecord;

// What one frame of a boss shows: an enemy picture (or none), its facing, and a fade of the
// boss's own that replaces the hit flash and the death fade.
struct BossLook {
  static constexpr int kNoPicture = -1;
  static constexpr int kNoOwnBlend = -1;
  int picture = kNoPicture;
  bool mirrored = false;
  int ownAlpha = kNoOwnBlend;  // SetBlendMode (1, ownAlpha) when not kNoOwnBlend
  int raise = 0;               // final boss: the picture's top this far above the box's top
  int centreOn = kNoPicture;   // the picture whose width centres the frame, when not the frame itself
};

// Shared by every boss's drawing: the common look (hit flash, death fade), then the boss's own
// fade over it; the look's picture drawn at (left, top) as stored or mirrored.
void BeginBossLook(const EnemyRecord& e, const BossLook& look);
void DrawBossLook(const BossLook& look, int left, int top);

BossLook ChooseStage3BossLook(const EnemyRecord& e);
BossLook ChooseFinalBossLook(const EnemyRecord& e);

// Draws the stage-3 boss in slot index, then waits one refresh: that fight runs at half rate.
void DrawStage3Boss(int index);
void DrawFinalBoss(int index);
