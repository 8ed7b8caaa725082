#include "shell/run_game.h"

#include "platform/draw.h"
#include "platform/frame.h"
#include "platform/sound.h"
#include "shell/assets.h"
#include "shell/frame_head.h"
#include "shell/save.h"
#include "shell/scenes.h"
#include "simulation/stage_setup.h"
#include "state/asset_tables.h"
#include "state/run_values.h"

namespace {
void RunTitleWork() {
  PlaySound(musicTracks[music::kTitle], 3, 1);
  checkpoint = 0;
  livesLeft = 3;
  startedFromBeginning = 0;
  bossRushMode = 0;
  ResetStage();
  RunTitleMenu();
  StopSound(musicTracks[music::kTitle]);
}

// The first entry into a stage unlocks it for the stage select and saves at once.
void RaiseStagesUnlocked(int n) {
  if (stagesUnlocked >= n) return;
  stagesUnlocked = n;
  WriteSaveData();
}

}  // namespace

void DispatchScene() {
  switch (static_cast<SceneId>(scene)) {
    case SceneId::Title: RunTitleWork(); break;
    case SceneId::KeyConfig: RunKeyConfigMenu(); break;
    case SceneId::Stage1: RunStage1Scene(); break;
    case SceneId::Restart: break;
    case SceneId::Stage1Boss: RunStage1BossScene(); break;
    case SceneId::Stage2:
      RaiseStagesUnlocked(1);
      RunStage2Scene();
      break;
    case SceneId::Stage2Boss: RunStage2BossScene(); break;
    case SceneId::Stage3:
      RaiseStagesUnlocked(2);
      RunStage3Scene();
      break;
    case SceneId::Stage3Boss: RunStage3BossScene(); break;
    case SceneId::Stage4:
      RaiseStagesUnlocked(3);
      RunStage4Scene();
      break;
    case SceneId::FinalBoss: RunFinalBossScene(); break;
    case SceneId::ClearResult: RunClearResultScene(); break;
    case SceneId::BossRushResult: RunBossRushResultScene(); break;
    case SceneId::BossRushUnlocked: RunBossRushUnlockScene(); break;
    default: break;
  }
}

int RunGame() {
  // Before anything is read: a second copy must not even make the running copy's missing save.
  SetWindowTitle("Quorvane");
  if (ClaimSingleInstance() == -1) return -1;
  SetWindowIconId(101);
  LoadSaveData();
  if (saveRecord.fullScreen == 0) ChangeWindowMode(1);
  if (saveRecord.screenSize != 0) {
    SetScreenMode(640, 480, 32, 60);
    SetSmallScreenEmulation(1);
  } else {
    SetScreenMode(320, 240, 32, 60);
  }
  if (StartKit() == -1) return -1;
  SelectDrawTarget(-2);
  LoadGameAssets();

  // Left on a window close, or when clearing or the keyboard read fails while the window lives.
  bool failed = false;
  if (PumpMessages() == 0) {
    while (true) {
      if (!BeginFrame()) {
        failed = true;
        break;
      }
      DispatchScene();
      if (PumpMessages() != 0) break;
    }
  }

  // The red screen stays while the window lives and the calls that failed work again.
  while (PumpMessages() == 0 && BeginFrame()) {
    DrawRectangle(0, 0, 320, 240, GetColorValue(255, 0, 0), 1);
    PresentFrame();
  }
  EndKit();
  return failed ? 1 : 0;
}
