// The four scrolling stages: one scene each, from the fade-in and banner to the clear or a death.
#include "platform/sound.h"
#include "shell/pause_menu.h"
#include "shell/scene_frame.h"
#include "shell/scenes.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "simulation/stage_setup.h"
#include "state/asset_tables.h"
#include "state/input.h"
#include "state/run_values.h"

namespace {
using world::player;

struct StageRow {
  int rows, columns;
  int track;  // a music:: name
  const char* banner;
  double goalLine;  // world x
  SceneId next;
};

constexpr StageRow kStage1{50, 300, music::kStage1, "STAGE 1", 4464, SceneId::Stage1Boss};
constexpr StageRow kStage2{20, 436, music::kStage2, "STAGE 2", 6752, SceneId::Stage2Boss};
constexpr StageRow kStage3{30, 410, music::kStage3, "STAGE 3", 6272, SceneId::Stage3Boss};
constexpr StageRow kStage4{100, 300, music::kStage4, "STAGE 4", 4608, SceneId::FinalBoss};

constexpr int kIntroFrames = 90;  // last value of the counter; the intro shows 91 frames
constexpr int kFadeFrames = 120;  // last value of the clear counter

const StageRow& Row() {
  switch (static_cast<SceneId>(playScene.entered)) {
    case SceneId::Stage2: return kStage2;
    case SceneId::Stage3: return kStage3;
    case SceneId::Stage4: return kStage4;
    default: return kStage1;
  }
}

int Track() { return musicTracks[Row().track]; }

SceneCounters& Counters() { return playScene.counters; }

void IntroStep() {
  SceneCounters& c = Counters();
  const int i = c.i;
  DrawCover(FadeValue(255 - i / 45.0 * 255));
  if (i == 0) PlaySound(Track(), 3, 1);
  // Opaque until the cover has gone, then fading out by the intro's last frame.
  DrawBanner(Row().banner, FadeValue(255 - (i - 45) / 45.0 * 255));
  if (++c.i > kIntroFrames) {
    c.i = 0;
    SetPhase(StagePhase::Playing);
  }
}

SceneStep PlayingStep() {
  if (PausePressed()) {
    RunPauseMenu();
    if (SceneIs(SceneId::Title)) return SceneStep::Leave;
    if (SceneIs(SceneId::Restart)) {
      checkpoint = 0;
      SetScene(SceneId::Stage1);
      return SceneStep::Leave;
    }
  }
  // The pit is the bottom edge of the map.
  CheckPit(Row().rows * kTileSize, Counters());
  if (player.x >= Row().goalLine) SetPhase(StagePhase::Cleared);
  return SceneStep::Stay;
}

SceneStep DyingStep() {
  // The scene is left unchanged, so the stage starts again from its checkpoint.
  return DeathFadeStep(Counters(), Track()) ? SceneStep::Leave : SceneStep::Stay;
}

SceneStep ClearedStep() {
  SceneCounters& c = Counters();
  const int i = c.i;
  // Input is not read in this phase: she walks out to the right by herself.
  if (i == 0) input.right = 1;
  DrawCover(FadeValue(i / 60.0 * 255));
  SetSoundVolume(FadeValue(255 - i / 120.0 * 255), Track());
  if (++c.i <= kFadeFrames) return SceneStep::Stay;
  keepLifeOnEntry = 1;
  input.right = 0;
  StopSound(Track());
  SetSoundVolume(255, Track());
  SetPhase(StagePhase::Intro);
  SetScene(Row().next);
  return SceneStep::Leave;
}

// A phase entered by an earlier step runs its own step in the same frame.
SceneStep PhaseSteps() {
  if (PhaseIs(StagePhase::Intro)) IntroStep();
  if (PhaseIs(StagePhase::Playing) && PlayingStep() == SceneStep::Leave) return SceneStep::Leave;
  if (PhaseIs(StagePhase::Dying) && DyingStep() == SceneStep::Leave) return SceneStep::Leave;
  if (PhaseIs(StagePhase::Cleared) && ClearedStep() == SceneStep::Leave) return SceneStep::Leave;
  return SceneStep::Stay;
}

}  // namespace

void EnterStageScene() {
  playScene = PlaySceneState{scene, 0, {}};
  mapRows = Row().rows;
  mapColumns = Row().columns;
  LoadStageCsv();
  ResetStage();
}

double StageGoalLine() { return Row().goalLine; }

SceneStep StepStageScene() {
  RunPlayFrameBody();
  return PhaseSteps();
}

void LeaveStageScene() { StopSound(Track()); }

namespace {
void RunStageScene() {
  EnterStageScene();
  RunPlayFrameLoop(StepStageScene);
  LeaveStageScene();
}
}  // namespace

void RunStage1Scene() { RunStageScene(); }
void RunStage2Scene() { RunStageScene(); }
void RunStage3Scene() { RunStageScene(); }
void RunStage4Scene() { RunStageScene(); }
