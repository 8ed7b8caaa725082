// The four boss fights: the fade-in, the boss's entrance, the fight, and the defeat that leads on
// to the next scene; the same scenes run the boss rush against its clock.
#include "platform/sound.h"
#include "shell/pause_menu.h"
#include "shell/scene_frame.h"
#include "shell/scenes.h"
#include "simulation/enemies.h"
#include "simulation/stage_map.h"
#include "simulation/stage_setup.h"
#include "state/asset_tables.h"
#include "state/input.h"
#include "state/run_values.h"

namespace {

constexpr int kArenaRows = 15;
constexpr int kArenaColumns = 20;
constexpr double kPitLine = kArenaRows * kTileSize;

constexpr int kIntroEnd = 90;  // last value of the counter; the intro shows 91 frames
constexpr int kEntranceEnd = 90;
constexpr int kDefeatEnd = 480;  // the defeat and the final clear show 481 frames

struct BossRow {
  SceneId self;
  SceneId next;      // normal run
  SceneId rushNext;  // boss rush
};

constexpr BossRow kBoss1{SceneId::Stage1Boss, SceneId::Stage2, SceneId::Stage2Boss};
constexpr BossRow kBoss2{SceneId::Stage2Boss, SceneId::Stage3, SceneId::Stage3Boss};
constexpr BossRow kBoss3{SceneId::Stage3Boss, SceneId::Stage4, SceneId::FinalBoss};
constexpr BossRow kFinal{SceneId::FinalBoss, SceneId::Title, SceneId::Title};  // routed by the run

bool BossRush() { return bossRushMode == 1; }

// Where the final fight's clear leads: the run's result, the rush's result, the unlock notice,
// or straight back to the title once boss rush is open.
SceneId AfterFinalClear() {
  if (startedFromBeginning == 1) return SceneId::ClearResult;
  if (BossRush()) return SceneId::BossRushResult;
  return stagesUnlocked >= 4 ? SceneId::Title : SceneId::BossRushUnlocked;
}

const BossRow& Row() {
  switch (static_cast<SceneId>(playScene.entered)) {
    case SceneId::Stage2Boss: return kBoss2;
    case SceneId::Stage3Boss: return kBoss3;
    case SceneId::FinalBoss: return kFinal;
    default: return kBoss1;
  }
}

bool Final() { return Row().self == SceneId::FinalBoss; }
bool Rush() { return playScene.bossRush == 1; }
int Track() { return musicTracks[Final() ? music::kFinalBoss : Rush() ? music::kBossRush : music::kBoss]; }
SceneCounters& Counters() { return playScene.counters; }

void IntroStep() {
  SceneCounters& c = Counters();
  DrawCover(FadeValue(255 - c.i / 45.0 * 255));
  if (++c.i <= kIntroEnd) return;
  // The first fight of a rush starts the rush's music; the later ones let it play on.
  const bool startsMusic = !Final() && (!Rush() || Row().self == SceneId::Stage1Boss);
  if (startsMusic) PlaySound(Track(), 3, 1);
  SetPhase(StagePhase::BossEntrance);
  c.i = 0;
}

// She stands (input is not read) while the boss makes its entrance.
void EntranceStep() {
  SceneCounters& c = Counters();
  if (++c.i <= kEntranceEnd) return;
  if (Final()) PlaySound(Track(), 3, 1);
  SetPhase(StagePhase::Playing);
  c.i = 0;
}

SceneStep PlayingStep() {
  // Only frames of play count: not the intro, the entrance, the defeat, the pause or a hit stop.
  if (BossRush()) ++bossRushFrames;
  if (PausePressed()) {
    RunPauseMenu();
    if (SceneIs(SceneId::Title)) return SceneStep::Leave;
    if (SceneIs(SceneId::Restart)) {
      StopSound(Track());
      checkpoint = 0;
      SetScene(Rush() ? SceneId::Stage1Boss : SceneId::Stage1);
      return SceneStep::Leave;
    }
  }
  CheckPit(kPitLine, Counters());
  // A hit larger than what was left counts like one that ends exactly at 0.
  if (world::enemies[0].hp <= 0) SetPhase(Final() ? StagePhase::Cleared : StagePhase::BossDefeated);
  return SceneStep::Stay;
}

SceneStep DyingStep() {
  if (!DeathFadeStep(Counters(), Track())) return SceneStep::Stay;
  // The first death ends a rush; a normal run fights again with full life.
  if (Rush()) SetScene(SceneId::Title);
  return SceneStep::Leave;
}

// She may walk about the arena while the banner shows; a rush goes on without banner or fade.
SceneStep DefeatedStep() {
  SceneCounters& c = Counters();
  const int i = c.i;
  if (i > 240) {
    DrawCover(FadeValue((i - 240) / 60.0 * 255));
    if (!Rush()) SetSoundVolume(FadeValue(255 - (i - 240) / 120.0 * 255), Track());
  }
  if (!Rush() && i > 60) {
    const double alpha = i < 240 ? (i - 60) / 60.0 * 255 : (300 - i) / 60.0 * 255;
    DrawBanner("STAGE CLEAR", FadeValue(alpha));
  }
  if (++c.i <= kDefeatEnd) return SceneStep::Stay;
  input.right = 0;
  input.left = 0;
  if (!Rush()) {
    StopSound(Track());
    SetSoundVolume(255, Track());
  }
  SetPhase(StagePhase::Intro);
  checkpoint = 0;
  SetScene(Rush() ? Row().rushNext : Row().next);
  return SceneStep::Leave;
}

// She stands still while the music fades, then the cover comes.
SceneStep FinalClearStep() {
  SceneCounters& c = Counters();
  const int i = c.i;
  if (i == 0) {
    input.right = 0;
    input.left = 0;
  }
  SetSoundVolume(FadeValue(255 - i / 360.0 * 255), Track());
  if (i > 360) DrawCover(FadeValue((i - 360) / 60.0 * 255));
  if (++c.i <= kDefeatEnd) return SceneStep::Stay;
  input.right = 0;
  input.left = 0;
  StopSound(Track());
  SetSoundVolume(255, Track());
  SetPhase(StagePhase::Intro);
  checkpoint = 0;
  SetScene(AfterFinalClear());
  return SceneStep::Leave;
}

SceneStep PhaseSteps() {
  if (PhaseIs(StagePhase::Intro)) IntroStep();
  if (PhaseIs(StagePhase::BossEntrance)) EntranceStep();
  if (PhaseIs(StagePhase::Playing) && PlayingStep() == SceneStep::Leave) return SceneStep::Leave;
  if (PhaseIs(StagePhase::Dying) && DyingStep() == SceneStep::Leave) return SceneStep::Leave;
  if (Final()) {
    if (PhaseIs(StagePhase::Cleared) && FinalClearStep() == SceneStep::Leave) return SceneStep::Leave;
  } else if (PhaseIs(StagePhase::BossDefeated) && DefeatedStep() == SceneStep::Leave) {
    return SceneStep::Leave;
  }
  return SceneStep::Stay;
}

void RunBossScene() {
  EnterBossScene();
  RunPlayFrameLoop(StepBossScene);
  LeaveBossScene();
}

}  // namespace

void EnterBossScene() {
  playScene = PlaySceneState{scene, bossRushMode == 1 ? 1 : 0, {}};
  mapRows = kArenaRows;
  mapColumns = kArenaColumns;
  LoadStageCsv();
  ResetStage();
}

SceneStep StepBossScene() {
  RunPlayFrameBody();
  return PhaseSteps();
}

// The rush's music runs on from the first fight into the third; it stops on the way to the title.
void LeaveBossScene() {
  const SceneId self = Row().self;
  const bool rushMusicRunsOn =
      Rush() && (self == SceneId::Stage1Boss || self == SceneId::Stage2Boss) && !SceneIs(SceneId::Title);
  if (!rushMusicRunsOn) StopSound(Track());
}

void RunStage1BossScene() { RunBossScene(); }
void RunStage2BossScene() { RunBossScene(); }
void RunStage3BossScene() { RunBossScene(); }
void RunFinalBossScene() { RunBossScene(); }
