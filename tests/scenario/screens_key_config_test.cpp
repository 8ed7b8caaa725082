// The key configuration: joypad buttons bound by holding them on a row, saved or dropped on leaving.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "platform/input.h"
#include "shell/key_config.h"
#include "shell/save.h"
#include "tests/scenario/screens_fixture.h"

namespace {
using screens_test::Frames;
namespace key = keycode;

constexpr std::uint32_t kPadDown = 0x1, kPadLeft = 0x2;
constexpr std::uint32_t Button(int n) { return 0x10u << (n - 1); }

using Masks = std::array<int, 5>;
Masks LiveMasks() { return {padMaskAttack, padMaskJump, padMaskProjectile, padMaskSpecial, padMaskPause}; }
void SetLiveMasks(const Masks& m) {
  padMaskAttack = m[0];
  padMaskJump = m[1];
  padMaskProjectile = m[2];
  padMaskSpecial = m[3];
  padMaskPause = m[4];
}

class KeyConfig : public screens_test::ScreenTest {
 protected:
  // The five pad words of the saved file.
  static Masks SavedMasks() {
    saveRecord = {};
    LoadSaveData();
    return {saveRecord.padMaskAttack, saveRecord.padMaskJump, saveRecord.padMaskProjectile, saveRecord.padMaskSpecial,
            saveRecord.padMaskPause};
  }
  // Moves the cursor from `row` to "変更をセーブして戻る" (row 6) with the keyboard and confirms with Z.
  static Frames& SaveFrom(Frames& f, int row) { return f.TapTimes(key::Down, 6 - row).Hold({key::Z}).Idle(5); }
  // Runs the screen; true when it returned before the script ran out.
  bool RunScreen(const Frames& f) {
    Run(f, RunKeyConfigMenu);
    return headless::FramesPresented() < f.Size();
  }
};

TEST_F(KeyConfig, ButtonHeldAloneBindsTheRowAndAnythingElseBindsNothing) {
  struct Case {
    const char* name;
    std::uint32_t pad;
    int bound;
  };
  std::vector<Case> cases;
  for (int n = 1; n <= 10; ++n) cases.push_back({"one button", Button(n), static_cast<int>(Button(n))});
  cases.push_back({"buttons 1 and 2", Button(1) | Button(2), kDefaultPadMaskAttack});
  cases.push_back({"button 11", Button(11), kDefaultPadMaskAttack});
  cases.push_back({"a direction with button 5", kPadLeft | Button(5), kDefaultPadMaskAttack});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " 0x" << std::hex << c.pad);
    SetUp();
    Frames f = Frames().Pad(c.pad, 2).Idle();
    EXPECT_TRUE(RunScreen(SaveFrom(f, 0)));
    const Masks expected{c.bound, kDefaultPadMaskJump, kDefaultPadMaskProjectile, kDefaultPadMaskSpecial,
                         kDefaultPadMaskPause};
    EXPECT_EQ(LiveMasks(), expected);
    EXPECT_EQ(SavedMasks(), expected);
  }
}

TEST_F(KeyConfig, AButtonHeldWithTheDirectionBindsOnlyOnceTheDirectionIsReleased) {
  // The pad's down moves the cursor onto the jump row, with button 5 held as well.
  for (bool release : {false, true}) {
    SCOPED_TRACE(release ? "direction released" : "direction held");
    SetUp();
    Frames f = Frames().Pad(kPadDown | Button(5), 3);
    if (release) f.Pad(Button(5));
    f.Idle();
    EXPECT_TRUE(RunScreen(SaveFrom(f, 1)));
    EXPECT_EQ(padMaskJump, release ? static_cast<int>(Button(5)) : kDefaultPadMaskJump);
    EXPECT_EQ(padMaskAttack, kDefaultPadMaskAttack);
  }
}

TEST_F(KeyConfig, TwoActionsMayShareOneButton) {
  // Attack's own button on row 0 binds it again; on row 1 jump takes it as well.
  const int attack = kDefaultPadMaskAttack;
  Frames f = Frames().Pad(attack, 2).Idle().Tap(key::Down).Pad(attack, 2).Idle();
  EXPECT_TRUE(RunScreen(SaveFrom(f, 1)));
  EXPECT_EQ(padMaskAttack, attack);
  EXPECT_EQ(padMaskJump, attack);
}

TEST_F(KeyConfig, DefaultsLeaveJumpAndTakeEffectOnlyWhenSaved) {
  const Masks odd{0x2000, 0x200, 0x400, 0x800, 0x100};
  // "デフォルトに戻す" then "変更しないで戻る": nothing changes and nothing is written. Z confirms
  // although no pad button of attack is held.
  SetLiveMasks(odd);
  Frames f = Frames().TapTimes(key::Down, 5).Tap(key::Z).TapTimes(key::Down, 2).Hold({key::Z}).Idle(3);
  EXPECT_TRUE(RunScreen(f));
  EXPECT_EQ(LiveMasks(), odd);
  EXPECT_FALSE(std::filesystem::exists(kSaveFileName));

  // Then "変更をセーブして戻る": four defaults and the jump binding as it stood.
  SetUp();
  SetLiveMasks(odd);
  f = Frames().TapTimes(key::Down, 5).Tap(key::Z);
  EXPECT_TRUE(RunScreen(SaveFrom(f, 5)));
  const Masks expected{kDefaultPadMaskAttack, 0x200, kDefaultPadMaskProjectile, kDefaultPadMaskSpecial,
                       kDefaultPadMaskPause};
  EXPECT_EQ(LiveMasks(), expected);
  EXPECT_EQ(SavedMasks(), expected);
}

TEST_F(KeyConfig, PauseDoesNothingAndAClosedWindowDropsTheBindings) {
  // Pause, from the keyboard and from the pad, leaves the screen open; up from row 0 reaches row 7.
  Frames f = Frames().Tap(key::Escape).Pad(kDefaultPadMaskPause).Idle().Tap(key::Up).Hold({key::Z}).Idle(3);
  EXPECT_TRUE(RunScreen(f));
  EXPECT_EQ(headless::FramesPresented(), 6);

  // Bound on row 0, then the window closes: the live masks and the file keep what they had.
  SetUp();
  EXPECT_FALSE(RunScreen(Frames().Pad(Button(8), 3)));
  EXPECT_EQ(padMaskAttack, kDefaultPadMaskAttack);
  EXPECT_FALSE(std::filesystem::exists(kSaveFileName));
}

TEST(KeyConfigText, ShowsTheButtonNumberOnlyForExactlyOneOfTheTenButtons) {
  EXPECT_EQ(PadBindingText(0x10), "1");
  EXPECT_EQ(PadBindingText(0x200), "6");
  EXPECT_EQ(PadBindingText(0x2000), "10");
  for (int mask : {0, 0x50, 0x4000, 0x8, -1, 0x20 | 0x1}) EXPECT_EQ(PadBindingText(mask), "？") << std::hex << mask;
}

}  // namespace
