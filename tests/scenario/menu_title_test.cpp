// The title, start and stage-select menus driven by scripted keys through the headless kit.
#include <gtest/gtest.h>

#include <optional>

#include "platform/headless/headless.h"
#include "platform/input.h"
#include "shell/run_game.h"
#include "shell/save.h"
#include "shell/scenes.h"
#include "shell/title_menu.h"
#include "state/input.h"
#include "state/run_values.h"
#include "tests/scenario/menu_script.h"
#include "tests/support/temp_dir.h"

namespace {
using menu_script::Keys;
namespace key = keycode;

class TitleMenus : public ::testing::Test {
 protected:
  void SetUp() override { menu_script::ResetToTitle(); }

  // Runs the title menu on the script; the exit code when it ended the process.
  std::optional<int> RunTitle(const Keys& keys, int unlocked = 0) {
    stagesUnlocked = unlocked;
    headless::Install(keys.Script());
    try {
      RunTitleMenu();
    } catch (const headless::ProcessExit& exit) {
      return exit.exitCode;
    }
    return std::nullopt;
  }
};

// Title: Z opens the start menu on its first item.
Keys OpenStart() { return Keys().Tap(key::Z); }
// The whole game shows its loading picture for one frame before the title.
Keys AfterLoading() { return Keys().Idle(); }
// Start menu: "途中から始める" opens the stage select.
Keys OpenStageSelect() { return OpenStart().Tap(key::Down).Tap(key::Z); }

TEST_F(TitleMenus, StartFromTheBeginningRunsStageOneFromTheWholeGame) {
  testing_support::TempWorkingDir dir;
  // The window closes in the frame of the choice, so the placeholder stage is never entered.
  Keys keys = AfterLoading().Tap(key::Z).Tap(key::Z);
  headless::Script script = keys.Script();
  const int choiceFrame = keys.Size() - 2;
  auto read = script.input;
  script.input = [read, choiceFrame](int frame) {
    if (frame == choiceFrame) headless::CloseWindow();
    return read(frame);
  };
  script.frames = 100;
  headless::Install(script);
  EXPECT_EQ(RunGame(), 0);
  EXPECT_TRUE(SceneIs(SceneId::Stage1));
  EXPECT_EQ(startedFromBeginning, 1);
  EXPECT_EQ(bossRushMode, 0);
  EXPECT_EQ(livesLeft, 3);
  // The choice returns before its frame is drawn.
  EXPECT_EQ(headless::FramesPresented(), choiceFrame);
}

TEST_F(TitleMenus, StageSelectOffersExactlyTheUnlockedStages) {
  const SceneId stages[] = {SceneId::Stage1, SceneId::Stage2, SceneId::Stage3, SceneId::Stage4};
  for (int unlocked = 0; unlocked <= 4; ++unlocked) {
    for (int item = 0; item < 4; ++item) {
      SCOPED_TRACE(testing::Message() << "stagesUnlocked " << unlocked << ", STAGE " << item + 1);
      SetUp();
      Keys keys = OpenStageSelect().TapTimes(key::Down, item).Tap(key::Z);
      EXPECT_FALSE(RunTitle(keys, unlocked).has_value());
      const bool open = item <= unlocked;
      if (open) {
        EXPECT_EQ(scene, static_cast<int>(stages[item]));
        EXPECT_EQ(headless::FramesPresented(), keys.Size() - 2);
      } else {
        // A grey stage does nothing: the menu stays open until the window closes, and then the
        // title menu finishes the frame that opened it.
        EXPECT_TRUE(SceneIs(SceneId::Title));
        EXPECT_EQ(headless::FramesPresented(), keys.Size() + 1);
      }
      // A run begun here is never one from the beginning.
      EXPECT_EQ(startedFromBeginning, 0);
      EXPECT_EQ(bossRushMode, 0);
    }
  }
}

TEST_F(TitleMenus, StageOneIsOpenEvenWithAHandEditedNegativeProgress) {
  Keys keys = OpenStageSelect().Tap(key::Z);
  RunTitle(keys, -5);
  EXPECT_TRUE(SceneIs(SceneId::Stage1));
}

TEST_F(TitleMenus, BossRushStartsOnlyWhenOpenWithTheClockAtZero) {
  for (int unlocked : {0, 3, 4, 7}) {
    SCOPED_TRACE(testing::Message() << "stagesUnlocked " << unlocked);
    SetUp();
    bossRushFrames = 4321;
    Keys keys = OpenStart().TapTimes(key::Down, 2).Tap(key::Z);
    RunTitle(keys, unlocked);
    if (unlocked >= 4) {
      EXPECT_TRUE(SceneIs(SceneId::Stage1Boss));
      EXPECT_EQ(bossRushMode, 1);
      EXPECT_EQ(bossRushFrames, 0);
    } else {
      EXPECT_TRUE(SceneIs(SceneId::Title));
      EXPECT_EQ(bossRushMode, 0);
      EXPECT_EQ(bossRushFrames, 4321);
      EXPECT_EQ(headless::FramesPresented(), keys.Size() + 1);
    }
    EXPECT_EQ(startedFromBeginning, 0);
  }
}

// Every way back ends in the title menu: there, Down Down Z quits, which no other menu does
// (in the start menu it lands on the grey boss rush, in the stage select on a grey stage).
TEST_F(TitleMenus, BackAndPauseReturnToTheTitleMenu) {
  struct Case {
    const char* name;
    Keys keys;
  };
  const Case cases[] = {
      {"jump in the start menu", OpenStart().Tap(key::X)},
      {"もどる in the start menu", OpenStart().TapTimes(key::Down, 3).Tap(key::Z)},
      {"pause in the start menu", OpenStart().Tap(key::Escape)},
      {"jump in the stage select", OpenStageSelect().Tap(key::X)},
      {"もどる in the stage select", OpenStageSelect().TapTimes(key::Down, 4).Tap(key::Z)},
      {"pause in the stage select", OpenStageSelect().Tap(key::Escape)},
      {"attack on a grey stage with jump", OpenStageSelect().Tap(key::Down).Tap({key::Z, key::X})},
      {"attack on grey boss rush with jump", OpenStart().TapTimes(key::Down, 2).Tap({key::Z, key::X})},
      {"jump in the title menu does nothing", Keys().Tap(key::X)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Keys keys = c.keys;
    keys.TapTimes(key::Down, 2).Tap(key::Z);
    EXPECT_EQ(RunTitle(keys), 0);
    EXPECT_TRUE(SceneIs(SceneId::Title));
    EXPECT_EQ(headless::FramesPresented(), keys.Size() - 1);
  }
}

TEST_F(TitleMenus, PauseInTheTitleMenuReturnsWithoutPresenting) {
  Keys keys = Keys().Tap(key::Down).Tap(key::Escape).Idle(3);
  EXPECT_FALSE(RunTitle(keys).has_value());
  EXPECT_TRUE(SceneIs(SceneId::Title));
  EXPECT_EQ(headless::FramesPresented(), 2);
}

TEST_F(TitleMenus, AttackAndJumpTogetherOnTheFirstItemStartTheRun) {
  RunTitle(OpenStart().Tap({key::Z, key::X}));
  EXPECT_TRUE(SceneIs(SceneId::Stage1));
  EXPECT_EQ(startedFromBeginning, 1);
}

TEST_F(TitleMenus, CursorWrapsAtBothEnds) {
  // Up from the title's first item lands on quit.
  EXPECT_EQ(RunTitle(Keys().Tap(key::Up).Tap(key::Z)), 0);

  // Down from the start menu's last item lands on "最初から始める".
  SetUp();
  RunTitle(OpenStart().TapTimes(key::Down, 4).Tap(key::Z));
  EXPECT_TRUE(SceneIs(SceneId::Stage1));
  EXPECT_EQ(startedFromBeginning, 1);

  // Up from the stage select's first item lands on "もどる", back in the title on its first item.
  SetUp();
  RunTitle(OpenStageSelect().Tap(key::Up).Tap(key::Z).Tap(key::Z).Tap(key::Z));
  EXPECT_TRUE(SceneIs(SceneId::Stage1));
  EXPECT_EQ(startedFromBeginning, 1);

  // Up and down together leave the cursor: still on the first item.
  SetUp();
  RunTitle(OpenStart().Tap({key::Up, key::Down}).Tap(key::Z));
  EXPECT_TRUE(SceneIs(SceneId::Stage1));
}

TEST_F(TitleMenus, AKeyHeldWhileAMenuOpensIsNoPressInIt) {
  // Z held on from the press that opens the start menu, then from the one that opens the stage select.
  Keys keys =
      Keys().Hold({key::Z}).Hold({key::Z}).Hold({key::Z}).Idle().Tap(key::Down).Hold({key::Z}).Hold({key::Z}).Idle();
  EXPECT_FALSE(RunTitle(keys, 4).has_value());
  EXPECT_TRUE(SceneIs(SceneId::Title));
  EXPECT_EQ(startedFromBeginning, 0);
  EXPECT_EQ(headless::FramesPresented(), keys.Size() + 1);

  // Released and pressed again, it is a press: the stage select starts stage 1.
  SetUp();
  keys.Tap(key::Z);
  RunTitle(keys, 4);
  EXPECT_TRUE(SceneIs(SceneId::Stage1));
  EXPECT_EQ(startedFromBeginning, 0);
}

TEST_F(TitleMenus, QuitEndsTheProcessWithCodeZeroAfterItsFrameIsShown) {
  Keys keys = Keys().TapTimes(key::Down, 2).Tap(key::Z);
  EXPECT_EQ(RunTitle(keys), 0);
  EXPECT_EQ(headless::FramesPresented(), keys.Size() - 1);
}

TEST_F(TitleMenus, QuitFromTheWholeGameShutsTheKitDown) {
  testing_support::TempWorkingDir dir;
  headless::Install(AfterLoading().Tap(key::Up).Tap(key::Z).Idle(5).Script());
  std::optional<int> exitCode;
  try {
    RunGame();
  } catch (const headless::ProcessExit& exit) {
    exitCode = exit.exitCode;
  }
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(headless::Started());
}

}  // namespace
