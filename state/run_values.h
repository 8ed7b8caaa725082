// The run values: where the run is (scene, phase, checkpoint) and what it carries from scene to
// scene (lives, unlocked stages, the boss rush); the scenes set them and the world reads them.
#pragma once

enum class SceneId : int {
  Title = 0,
  KeyConfig = 1,
  Stage1 = 2,
  Restart = 3,
  Stage1Boss = 4,
  Stage2 = 5,
  Stage2Boss = 6,
  Stage3 = 7,
  Stage3Boss = 8,
  Stage4 = 9,
  FinalBoss = 10,
  ClearResult = 11,
  BossRushResult = 12,
  BossRushUnlocked = 13,
};

extern int scene;
extern int stagesUnlocked;
extern int bossRushMode;
extern int bossRushFrames;
extern int startedFromBeginning;
extern int keepLifeOnEntry;
extern int checkpoint;
extern int livesLeft;
extern int hitStopFrames;

inline bool SceneIs(SceneId id) { return scene == static_cast<int>(id); }
inline void SetScene(SceneId id) { scene = static_cast<int>(id); }

// The scenes of play: the four scrolling stages and the four boss fights.
inline bool IsStageScene(int s) {
  switch (static_cast<SceneId>(s)) {
    case SceneId::Stage1:
    case SceneId::Stage2:
    case SceneId::Stage3:
    case SceneId::Stage4: return true;
    default: return false;
  }
}
inline bool IsBossScene(int s) {
  switch (static_cast<SceneId>(s)) {
    case SceneId::Stage1Boss:
    case SceneId::Stage2Boss:
    case SceneId::Stage3Boss:
    case SceneId::FinalBoss: return true;
    default: return false;
  }
}
inline bool IsPlayScene(int s) { return IsStageScene(s) || IsBossScene(s); }
// The stage a play scene belongs to, 1 to 4 (a boss fight to the stage it ends), or 0.
inline int StageOfScene(int s) {
  switch (static_cast<SceneId>(s)) {
    case SceneId::Stage1:
    case SceneId::Stage1Boss: return 1;
    case SceneId::Stage2:
    case SceneId::Stage2Boss: return 2;
    case SceneId::Stage3:
    case SceneId::Stage3Boss: return 3;
    case SceneId::Stage4:
    case SceneId::FinalBoss: return 4;
    default: return 0;
  }
}

// Puts every run global above back to its value at program start (for tests that run the game
// twice). The stage phase is left alone: every stage set-up sets it.
void ResetRunGlobals();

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
