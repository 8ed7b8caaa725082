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

constexpr int kBossTrack = 1;       // "01_boss"
constexpr int kFinalTrack = 5;      // "07_boss2"
constexpr int kBossRushTrack = 8;   // "08_boss3"

constexpr int kIntroEnd = 90;       // last value of the counter; the intro shows 91 frames
constexpr int kEntranceEnd = 90;
constexpr int kDefeatEnd = 480;     // the defeat and the final clear show 481 frames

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

class BossScene {
 public:
  explicit BossScene(const BossRow& row)
      : row_(row),
        final_(row.self == SceneId::FinalBoss),
        rush_(BossRush()),
        track_(musicTracks[final_ ? kFinalTrack : rush_ ? kBossRushTrack : kBossTrack]) {}

  void Run() {
    mapRows = kArenaRows;
    mapColumns = kArenaColumns;
    LoadStageCsv();
    ResetStage();
    RunPlayFrameLoop([this] { return PhaseSteps(); });
    StopMusicOnLeaving();
  }

 private:
  SceneStep PhaseSteps() {
    if (PhaseIs(StagePhase::Intro)) IntroStep();
    if (PhaseIs(StagePhase::BossEntrance)) EntranceStep();
    if (PhaseIs(StagePhase::Playing) && PlayingStep() == SceneStep::Leave) return SceneStep::Leave;
    if (PhaseIs(StagePhase::Dying) && DyingStep() == SceneStep::Leave) return SceneStep::Leave;
    if (final_) {
      if (PhaseIs(StagePhase::Cleared) && FinalClearStep() == SceneStep::Leave) return SceneStep::Leave;
    } else if (PhaseIs(StagePhase::BossDefeated) && DefeatedStep() == SceneStep::Leave) {
      return SceneStep::Leave;
    }
    return SceneStep::Stay;
  }

  void IntroStep() {
    DrawCover(FadeValue(255 - c_.i / 45.0 * 255));
    if (++c_.i <= kIntroEnd) return;
    // The first fight of a rush starts the rush's music; the later ones let it play on.
    const bool startsMusic = !final_ && (!rush_ || row_.self == SceneId::Stage1Boss);
    if (startsMusic) PlaySound(track_, 3, 1);
    SetPhase(StagePhase::BossEntrance);
    c_.i = 0;
  }

  // She stands (input is not read) while the boss makes its entrance.
  void EntranceStep() {
    if (++c_.i <= kEntranceEnd) return;
    if (final_) PlaySound(track_, 3, 1);
    SetPhase(StagePhase::Playing);
    c_.i = 0;
  }

  SceneStep PlayingStep() {
    // Only frames of play count: not the intro, the entrance, the defeat, the pause or a hit stop.
    if (BossRush()) ++bossRushFrames;
    if (PausePressed()) {
      RunPauseMenu();
      if (SceneIs(SceneId::Title)) return SceneStep::Leave;
      if (SceneIs(SceneId::Restart)) {
        StopSound(track_);
        checkpoint = 0;
        SetScene(rush_ ? SceneId::Stage1Boss : SceneId::Stage1);
        return SceneStep::Leave;
      }
    }
    CheckPit(kPitLine, c_);
    // A hit larger than what was left counts like one that ends exactly at 0.
    if (world::enemies[0].hp <= 0) SetPhase(final_ ? StagePhase::Cleared : StagePhase::BossDefeated);
    return SceneStep::Stay;
  }

  SceneStep DyingStep() {
    if (!DeathFadeStep(c_, track_)) return SceneStep::Stay;
    // The first death ends a rush; a normal run fights again with full life.
    if (rush_) SetScene(SceneId::Title);
    return SceneStep::Leave;
  }

  // She may walk about the arena while the banner shows; a rush goes on without banner or fade.
  SceneStep DefeatedStep() {
    const int i = c_.i;
    if (i > 240) {
      DrawCover(FadeValue((i - 240) / 60.0 * 255));
      if (!rush_) SetSoundVolume(FadeValue(255 - (i - 240) / 120.0 * 255), track_);
    }
    if (!rush_ && i > 60) {
      const double alpha = i < 240 ? (i - 60) / 60.0 * 255 : (300 - i) / 60.0 * 255;
      DrawBanner("STAGE CLEAR", FadeValue(alpha));
    }
    if (++c_.i <= kDefeatEnd) return SceneStep::Stay;
    input.right = 0;
    input.left = 0;
    if (!rush_) {
      StopSound(track_);
      SetSoundVolume(255, track_);
    }
    SetPhase(StagePhase::Intro);
    checkpoint = 0;
    SetScene(rush_ ? row_.rushNext : row_.next);
    return SceneStep::Leave;
  }

  // She stands still while the music fades, then the cover comes.
  SceneStep FinalClearStep() {
    const int i = c_.i;
    if (i == 0) {
      input.right = 0;
      input.left = 0;
    }
    SetSoundVolume(FadeValue(255 - i / 360.0 * 255), track_);
    if (i > 360) DrawCover(FadeValue((i - 360) / 60.0 * 255));
    if (++c_.i <= kDefeatEnd) return SceneStep::Stay;
    input.right = 0;
    input.left = 0;
    StopSound(track_);
    SetSoundVolume(255, track_);
    SetPhase(StagePhase::Intro);
    checkpoint = 0;
    SetScene(AfterFinalClear());
    return SceneStep::Leave;
  }

  // The rush's music runs on from the first fight into the third; it stops on the way to the title.
  void StopMusicOnLeaving() {
    const bool rushMusicRunsOn =
        rush_ && (row_.self == SceneId::Stage1Boss || row_.self == SceneId::Stage2Boss) && !SceneIs(SceneId::Title);
    if (!rushMusicRunsOn) StopSound(track_);
  }

  const BossRow& row_;
  const bool final_;
  const bool rush_;
  const int track_;
  SceneCounters c_;
};

}  // namespace

void RunStage1BossScene() { BossScene(kBoss1).Run(); }
void RunStage2BossScene() { BossScene(kBoss2).Run(); }
void RunStage3BossScene() { BossScene(kBoss3).Run(); }
void RunFinalBossScene() { BossScene(kFinal).Run(); }
