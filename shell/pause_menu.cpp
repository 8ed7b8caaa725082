#include "shell/pause_menu.h"

#include <array>

#include "platform/draw.h"
#include "platform/frame.h"
#include "rendering/stage_background.h"
#include "shell/frame_head.h"
#include "shell/menu_look.h"
#include "simulation/player.h"
#include "state/asset_tables.h"
#include "state/input.h"
#include "state/run_values.h"

namespace {
constexpr int kHeadingRow = 96;
constexpr int kFirstRow = 108;
constexpr int kBandBottom = 144;
constexpr int kRushRestartLife = 8;

enum Item { kResume, kRestart, kToTitle, kItemCount };

// The stage stands still behind the menu: only its back is drawn, dimmed, under a half cover.
void DrawPausedStage() {
  SetDrawBrightness(128, 128, 128);
  DrawStageBackground();
  SetDrawBrightness(255, 255, 255);
  SetBlendMode(1, 128);
  DrawImage(0, 0, systemImages[system_image::kCover].handle, 0);
  SetBlendMode(0, 0);
}

// The scene that opened the menu turns the restart signal into its first stage or fight.
void RestartRun() {
  SetScene(SceneId::Restart);
  if (bossRushMode == 0) {
    startedFromBeginning = 1;
    checkpoint = 0;
  } else {
    // A rush restarts its clock, and with full life since its set-up keeps the life it finds.
    bossRushMode = 1;
    bossRushFrames = 0;
    world::player.hp = kRushRestartLife;
  }
}
}  // namespace

void RunPauseMenu() {
  const std::array<menu::Item, kItemCount> items{{{"もどる"}, {"初めから"}, {"タイトルにもどる"}}};
  int cursor = 0;
  if (PumpMessages() != 0) return;
  while (BeginFrame()) {
    // The pause press that opened the menu is history by now, and the one that closes it will be
    // history for the scene's next frame, so neither counts twice.
    menu::ReadMenuInput();
    DrawPausedStage();
    if (Pressed(input.pause, input.pausePrev)) return;
    cursor = menu::MoveCursor(cursor, kItemCount);
    if (Pressed(input.attack, input.attackPrev)) {
      if (cursor == kRestart) RestartRun();
      if (cursor == kToTitle) SetScene(SceneId::Title);
      return;
    }
    menu::DrawBandAndCursor(kHeadingRow, kBandBottom, kFirstRow, cursor);
    menu::DrawShadowedText(20, kHeadingRow, "メニュー", menu::kLightGreen);
    menu::DrawItems(kFirstRow, items);
    PresentFrame();
    if (PumpMessages() != 0) return;
  }
}
