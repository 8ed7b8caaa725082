// Where the result screens and the unlock notice put their texts: each screen on a black ground,
// against the same texts drawn at the places and in the colours the screens are laid out with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/text.h"
#include "shell/end_screens.h"
#include "state/run_values.h"
#include "tests/scenario/screens_fixture.h"

namespace {
using screens_test::Frames;

struct Text {
  int x, y;
  std::string text;
  bool green;  // light green, else white
};

class ResultTexts : public screens_test::ScreenTest {};

TEST_F(ResultTexts, EachScreenPutsItsTextsInTheirPlaces) {
  // The clear table and the boss-rush table each hold a new first entry dated 2031-07-08 over
  // the default rows.
  std::vector<Text> clear = {
      {100, 68, "スコア", true}, {100, 80, "  クリア時刻 : 残機数", false}, {100, 92, "1:2031/ 7/ 8 :   -2", false}};
  std::vector<Text> rush = {{80, 68, "スコア（ボスラッシュ）", true},
                            {80, 80, "  クリア時刻 : time", false},
                            {80, 92, "1:2031/07/08 : 01:02:05", false}};
  for (int k = 2; k <= 6; ++k) {
    clear.push_back({100, 80 + 12 * k, std::to_string(k) + ":   0/ 0/ 0 :  -99", false});
    rush.push_back({80, 80 + 12 * k, std::to_string(k) + ":0000/00/00 : 99:59:59", false});
  }
  clear.push_back({100, 176, "Thank you for playing!", true});
  rush.push_back({80, 176, "Thank you for playing!", true});
  const struct {
    const char* name;
    void (*screen)();
    std::vector<Text> texts;
  } cases[] = {
      {"clear result", RunClearResultScene, clear},
      {"boss-rush result", RunBossRushResultScene, rush},
      {"unlock notice", RunBossRushUnlockScene, {{30, 110, "ボスラッシュモードが解禁されました", false}}},
  };
  LoadMusic();  // starts the kit, whose font the texts need
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    saveRecord = DefaultSaveRecord();
    livesLeft = -2;
    bossRushFrames = 3725;
    // Past the fade; with no title picture and no cover the texts stand on black.
    Frames frames = Frames().Idle(25);
    frames.localTime = {2031, 7, 8, 9, 11, 12};
    Run(frames, c.screen);
    const std::vector<std::uint32_t> shown(headless::Picture(), headless::Picture() + kPictureWidth * kPictureHeight);

    ClearDrawTarget(0);
    for (const Text& t : c.texts)
      DrawPlainText(t.x, t.y, t.text.c_str(), t.green ? GetColorValue(128, 255, 128) : GetColorValue(255, 255, 255), 0);
    int differ = 0, lit = 0;
    for (int i = 0; i < kPictureWidth * kPictureHeight; ++i) {
      differ += shown[i] != headless::Picture()[i];
      lit += (shown[i] & 0xFFFFFF) != 0;
    }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(differ, 0);
  }
}

}  // namespace
