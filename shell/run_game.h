// The program's entry, the scene dispatcher and the run globals that carry a run from scene to scene.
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

// -1 when the kit cannot start, 1 after the red-screen fallback, 0 after a normal end.
int RunGame();

// Runs the function of the current scene once; an unchanged scene is entered again next time.
void DispatchScene();

// The head of every frame after the first pump: clearing and the keyboard read. False ends the
// screen's loop (and every loop around it, since each tests the same calls).
bool BeginFrame();

// Puts every run global back to its value at program start (for tests that run the game twice).
void ResetRunGlobals();
