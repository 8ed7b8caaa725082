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
  int track;  // musicTracks index
  const char* banner;
  double goalLine;  // world x
  SceneId next;
};

constexpr StageRow kStage1{50, 300, 0, "STAGE 1", 4464, SceneId::Stage1Boss};
constexpr StageRow kStage2{20, 436, 2, "STAGE 2", 6752, SceneId::Stage2Boss};
constexpr StageRow kStage3{30, 410, 3, "STAGE 3", 6272, SceneId::Stage3Boss};
constexpr StageRow kStage4{100, 300, 4, "STAGE 4", 4608, SceneId::FinalBoss};

constexpr int kIntroFrames = 90;  // last value of the counter; the intro shows 91 frames
constexpr int kFadeFrames = 120;  // last value of the clear counter

class StageScene {
 public:
  explicit StageScene(const StageRow& row) : row_(row), track_(musicTracks[row.track]) {}

  void Run() {
    mapRows = row_.rows;
    mapColumns = row_.columns;
    LoadStageCsv();
    ResetStage();
    RunPlayFrameLoop([this] { return PhaseSteps(); });
    StopSound(track_);
  }

 private:
  // A phase entered by an earlier step runs its own step in the same frame.
  SceneStep PhaseSteps() {
    if (PhaseIs(StagePhase::Intro)) IntroStep();
    if (PhaseIs(StagePhase::Playing) && PlayingStep() == SceneStep::Leave) return SceneStep::Leave;
    if (PhaseIs(StagePhase::Dying) && DyingStep() == SceneStep::Leave) return SceneStep::Leave;
    if (PhaseIs(StagePhase::Cleared) && ClearedStep() == SceneStep::Leave) return SceneStep::Leave;
    return SceneStep::Stay;
  }

  void IntroStep() {
    const int i = c_.i;
    DrawCover(FadeValue(255 - i / 45.0 * 255));
    if (i == 0) PlaySound(track_, 3, 1);
    // Opaque until the cover has gone, then fading out by the intro's last frame.
    DrawBanner(row_.banner, FadeValue(255 - (i - 45) / 45.0 * 255));
    if (++c_.i > kIntroFrames) {
      c_.i = 0;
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
    CheckPit(row_.rows * kTileSize, c_);
    if (player.x >= row_.goalLine) SetPhase(StagePhase::Cleared);
    return SceneStep::Stay;
  }

  SceneStep DyingStep() {
    // The scene is left unchanged, so the stage starts again from its checkpoint.
    return DeathFadeStep(c_, track_) ? SceneStep::Leave : SceneStep::Stay;
  }

  SceneStep ClearedStep() {
    const int i = c_.i;
    // Input is not read in this phase: she walks out to the right by herself.
    if (i == 0) input.right = 1;
    DrawCover(FadeValue(i / 60.0 * 255));
    SetSoundVolume(FadeValue(255 - i / 120.0 * 255), track_);
    if (++c_.i <= kFadeFrames) return SceneStep::Stay;
    keepLifeOnEntry = 1;
    input.right = 0;
    StopSound(track_);
    SetSoundVolume(255, track_);
    SetPhase(StagePhase::Intro);
    SetScene(row_.next);
    return SceneStep::Leave;
  }

  const StageRow& row_;
  const int track_;
  SceneCounters c_;
};

}  // namespace

void RunStage1Scene() { StageScene(kStage1).Run(); }
void RunStage2Scene() { StageScene(kStage2).Run(); }
void RunStage3Scene() { StageScene(kStage3).Run(); }
void RunStage4Scene() { StageScene(kStage4).Run(); }
