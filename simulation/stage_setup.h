// Stage set-up: puts the world in its starting state for the current scene and checkpoint.
#pragma once

enum class StagePhase : int {
  Intro = 0,
  Playing = 1,
  Dying = 2,
  Cleared = 3,
  BossEntrance = 4,
  BossDefeated = 5,
};

extern int stagePhase;

inline bool PhaseIs(StagePhase phase) { return stagePhase == static_cast<int>(phase); }
inline void SetPhase(StagePhase phase) { stagePhase = static_cast<int>(phase); }

void ResetStage();
