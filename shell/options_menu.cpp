/*
 * Builds the options screen on RunCommonMenu: five rows from row 148, their actions in the choose
 * hook, and the display values plus a restart note drawn each frame. The two display rows flip a
 * word of the save record and write the file at once. Key configuration runs its whole loop inside
 * the hook, and the score view swaps the title music for the results music and back. Only the last
 * row returns.
 */
#include "shell/options_menu.h"

#include <array>

#include "platform/draw.h"
#include "platform/sound.h"
#include "shell/end_screens.h"
#include "shell/menu_look.h"
#include "shell/save.h"
#include "shell/scenes.h"
#include "state/asset_tables.h"

namespace {
constexpr int kFirstRow = 148;
constexpr int kValueX = 120;

enum Item { kFullScreen, kScreenSize, kKeyConfig, kScores, kBack, kItemCount };

void Toggle(int& option) {
  // Any nonzero word counts as on: 1 and 2 both become 0, and only 0 becomes 1.
  option = option == 0 ? 1 : 0;
  WriteSaveData();
}

void DrawValues() {
  auto row = [](int item) { return kFirstRow + menu::kItemSpacing * item; };
  menu::DrawShadowedText(kValueX, row(kFullScreen), saveRecord.fullScreen == 0 ? "OFF" : "ON", menu::kWhite);
  menu::DrawShadowedText(kValueX, row(kScreenSize), saveRecord.screenSize == 0 ? "320x240" : "640x480", menu::kWhite);
}

// The display options change only the saved words, so the player is told to start again.
void DrawRestartNote() {
  SetBlendMode(1, 128);
  // Five items from row 148 end at row 208, so this strip from 219 to 232 sits below them, behind
  // the note at row 220.
  DrawRectangle(0, 219, kPictureWidth, 232, GetColorValue(0, 0, 0), 1);
  SetBlendMode(0, 0);
  menu::DrawShadowedText(30, 220, "※設定の変更を適用するには再起動してください。", menu::kWhite);
}
}  // namespace

void RunOptionsMenu() {
  // What the menu shows and toggles is what the file holds.
  LoadSaveData();
  // The order must follow the Item enum, since choose switches on the cursor index.
  const std::array<menu::Item, kItemCount> items{
      {{"フルスクリーン"}, {"画面サイズ"}, {"キーコンフィグ"}, {"スコアを見る"}, {"もどる"}}};
  menu::CommonMenu options;
  options.firstRow = kFirstRow;
  options.items = items;
  options.choose = [](int cursor) {
    switch (cursor) {
      case kFullScreen: Toggle(saveRecord.fullScreen); break;
      case kScreenSize: Toggle(saveRecord.screenSize); break;
      case kKeyConfig: RunKeyConfigMenu(); break;
      case kScores:
        StopSound(musicTracks[music::kTitle]);
        RunScoreView();
        PlaySound(musicTracks[music::kTitle], 3, 1);
        break;
      // MoveCursor keeps the cursor from 0 to 4, so only kBack reaches this.
      default: return menu::Outcome::Return;
    }
    return menu::Outcome::Stay;
  };
  options.drawExtra = [] {
    DrawValues();
    DrawRestartNote();
  };
  menu::RunCommonMenu(options);
}

void RunScoreView() {
  PlaySound(musicTracks[music::kResults], 3, 1);
  int fadeDone = 0;
  RunFadeInScreen(
      [] {
        DrawClearTable(30);
        DrawBossRushTable(180);
      },
      fadeDone);
  // Stops the results track so that the options menu can start the title music again.
  StopSound(musicTracks[music::kResults]);
}
