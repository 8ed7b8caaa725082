// The frame that every stage and boss scene repeats, and the pieces their phase steps share.
#pragma once
#include <functional>

// Steps 1 to 5 of a play frame: the world step, points to life, the life clamp, the camera and the
// drawing in their fixed order, then the hit-stop wait.
void RunPlayFrameBody();

// 100 points buy one life, at most one a frame; at full life the points stop at 99.
void TurnPointsIntoLife();
// Keeps life within 0..8.
void ClampLife();
// The camera, then every drawing routine in the order that decides what lies over what.
void DrawPlayFrame();
// Waits the hit stop the combat asked for, then forgets it.
void WaitHitStop();

enum class SceneStep { Stay, Leave };

// The scene's frame loop: frameStep each frame (the frame body, then the phase steps), presenting
// the frame unless it leaves. Ends when frameStep leaves or the window or the frame loop fails.
void RunPlayFrameLoop(const std::function<SceneStep()>& frameStep);

// The phase counter and the pit latch, fresh at every entry of a scene.
struct SceneCounters {
  int i = 0;
  int pitLatch = 0;
};

// What the stage or boss scene being played keeps from frame to frame besides the world, held
// here rather than in the scene's function so a tool can save it and step the scene frame by frame.
struct PlaySceneState {
  int entered = 0;   // the scene it was entered as; the scene id changes on the frame it leaves
  int bossRush = 0;  // a boss scene entered in a boss rush
  SceneCounters counters;
};
extern PlaySceneState playScene;

// A fade's value, computed in double precision and truncated toward zero (the kit clamps it).
int FadeValue(double value);
// The black cover over the whole picture at alpha (anything outside 0..255 is clamped).
void DrawCover(int alpha);
// The banner band across the middle with its text, at alpha.
void DrawBanner(const char* text, int alpha);
// The pause key went down this frame.
bool PausePressed();
// Her feet below the pit line: her life goes, once per entry of the scene.
void CheckPit(double pitLine, SceneCounters& counters);
// The gems that burst from her at the start of the death fade.
void SpawnDeathFountain();
// One frame of the death fade, the same in every stage and boss scene: the gems at its start,
// a second of the world going on without her, the cover and the music fading over the next.
// True on its 121st frame, when a life is gone, the music stopped and back at full volume, and
// the phase is the intro again: the scene then leaves.
bool DeathFadeStep(SceneCounters& counters, int track);
