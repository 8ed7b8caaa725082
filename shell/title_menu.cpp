/*
 * Builds the title, start and stage-select menus as menu::CommonMenu values and runs each with
 * menu::RunCommonMenu. Each menu's choose callback opens a sub-menu or sets the next scene. It
 * returns Return to close its menu or Stay to keep it. The title menu closes only once a sub-menu
 * has changed the scene. The start and select menus stay open when a locked row is chosen.
 */
#include "shell/title_menu.h"

#include <array>

#include "platform/frame.h"
#include "shell/menu_look.h"
#include "shell/options_menu.h"
#include "shell/scenes.h"
#include "state/input.h"
#include "state/run_values.h"

namespace {
constexpr int kQuitItem = 2;
}  // namespace

void RunTitleMenu() {
  const std::array<menu::Item, 3> items{{{"ゲームスタート"}, {"オプション"}, {"ゲームをやめる"}}};
  const int entryScene = scene;
  menu::CommonMenu title;
  title.firstRow = 172;
  title.items = items;
  title.jumpReturns = false;
  title.choose = [entryScene](int cursor) {
    if (cursor == 0)
      RunStartMenu();
    else if (cursor == 1)
      RunOptionsMenu();
    // Backing out of a sub-menu leaves the scene as it was at entry, so the title stays open.
    return scene != entryScene ? menu::Outcome::Return : menu::Outcome::Stay;
  };
  // Quitting waits until the frame that chose it has been shown.
  title.afterPresent = [](int cursor) {
    if (cursor == kQuitItem && Pressed(input.attack, input.attackPrev)) EndProcess(0);
  };
  menu::RunCommonMenu(title);
}

void RunStartMenu() {
  // Boss rush opens only once stagesUnlocked reaches 4; below that, choosing its row does nothing.
  const bool bossRushOpen = stagesUnlocked >= 4;
  const std::array<menu::Item, 4> items{
      {{"最初から始める"}, {"途中から始める"}, {"ボスラッシュ", bossRushOpen}, {"もどる"}}};
  menu::CommonMenu start;
  start.firstRow = 160;
  start.items = items;
  start.choose = [bossRushOpen](int cursor) {
    switch (cursor) {
      case 0:
        startedFromBeginning = 1;
        SetScene(SceneId::Stage1);
        return menu::Outcome::Return;
      // This returns whichever way the select menu ended, so backing out of stage select lands on
      // the title menu, not here.
      case 1: RunStageSelectMenu(); return menu::Outcome::Return;
      case 2:
        if (!bossRushOpen) return menu::Outcome::Stay;
        SetScene(SceneId::Stage1Boss);
        // A boss rush starts at the stage-1 boss with its frame count at zero.
        bossRushMode = 1;
        bossRushFrames = 0;
        return menu::Outcome::Return;
      default: return menu::Outcome::Return;
    }
  };
  menu::RunCommonMenu(start);
}

void RunStageSelectMenu() {
  constexpr std::array<SceneId, 4> stages{SceneId::Stage1, SceneId::Stage2, SceneId::Stage3, SceneId::Stage4};
  // Stage 1 is always open; stage n + 1 opens once stagesUnlocked has reached n.
  auto open = [](int stage) { return stage == 0 || stagesUnlocked >= stage; };
  const std::array<menu::Item, 5> items{
      {{"STAGE 1", open(0)}, {"STAGE 2", open(1)}, {"STAGE 3", open(2)}, {"STAGE 4", open(3)}, {"もどる"}}};
  menu::CommonMenu select;
  select.firstRow = 148;
  select.items = items;
  select.dimBackground = true;
  select.choose = [&](int cursor) {
    // Rows 0 to 3 are the stages; row 4 returns with the scene unchanged.
    if (cursor < static_cast<int>(stages.size())) {
      if (!open(cursor)) return menu::Outcome::Stay;
      SetScene(stages[cursor]);
    }
    return menu::Outcome::Return;
  };
  menu::RunCommonMenu(select);
}
