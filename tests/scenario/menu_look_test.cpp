// The shared menu look on the real rasteriser, and the title menu on the bundled data.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

#include "platform/core/images.h"
#include "platform/core/picture.h"
#include "platform/core/sound_record.h"
#include "platform/draw.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/text.h"
#include "shell/menu_look.h"
#include "shell/run_game.h"
#include "state/asset_tables.h"
#include "state/input.h"
#include "state/run_values.h"
#include "tests/scenario/menu_script.h"
#include "tests/support/golden.h"
#include "tests/support/temp_dir.h"

namespace {
using menu_script::Keys;

struct Rgb {
  int r, g, b;
};
Rgb At(const std::uint32_t* picture, int x, int y) {
  std::uint32_t p = picture[y * kPictureWidth + x];
  return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
}

class MenuLook : public ::testing::Test {
 protected:
  void SetUp() override {
    kitcore::ClearPicture();
    kitcore::ResetDrawState();
    SetTextSize(11);
    SetTextWeight(1);
  }
  void Fill(int r, int g, int b) { DrawRectangle(0, 0, kPictureWidth, kPictureHeight, GetColorValue(r, g, b), 1); }
};

TEST_F(MenuLook, BandAndCursorBarAreHalfTransparentAndEndWhereTheyShould) {
  Fill(255, 255, 255);
  menu::DrawBandAndCursor(96, 144, 108, 2);
  const std::uint32_t* pic = kitcore::Picture();
  for (int x : {0, 160, 319}) {
    SCOPED_TRACE(x);
    // Above and below the band the picture is untouched; the band's last row is 143.
    EXPECT_EQ(At(pic, x, 95).g, 255);
    EXPECT_EQ(At(pic, x, 144).g, 255);
    for (int y : {96, 120, 131}) {
      Rgb band = At(pic, x, y);
      EXPECT_NEAR(band.r, 127, 1);
      EXPECT_EQ(band.r, band.g);
    }
    // The bar of item 2 covers rows 132 to 143, drawn over the band in the same blend.
    for (int y : {132, 143}) {
      Rgb bar = At(pic, x, y);
      EXPECT_GT(bar.r, bar.g + 40) << y;
      EXPECT_EQ(bar.g, bar.b);
      EXPECT_LT(bar.g, 127);
    }
  }
  // Blending is off again: an opaque box keeps its exact colour.
  DrawRectangle(0, 0, 1, 1, GetColorValue(10, 20, 30), 1);
  Rgb plain = At(pic, 0, 0);
  EXPECT_EQ(plain.r, 10);
  EXPECT_EQ(plain.g, 20);
  EXPECT_EQ(plain.b, 30);
}

TEST_F(MenuLook, ItemsAreShadowedWhiteOrGreyTwelvePixelsApart) {
  Fill(0, 0, 255);
  const std::array<menu::Item, 2> items{{{"もどる"}, {"ボスラッシュ", false}}};
  menu::DrawItems(100, items);
  const std::uint32_t* pic = kitcore::Picture();
  // Counts per item row of white, grey and black (shadow) pixels.
  struct Counts {
    int white = 0, grey = 0, black = 0, left = kPictureWidth;
  };
  std::array<Counts, 3> rows;
  for (int y = 100; y < 136; ++y)
    for (int x = 0; x < kPictureWidth; ++x) {
      Rgb c = At(pic, x, y);
      Counts& row = rows[(y - 100) / 12];
      if (c.r == 255 && c.g == 255 && c.b == 255) ++row.white;
      if (c.r == 128 && c.g == 128 && c.b == 128) ++row.grey;
      if (c.r == 0 && c.g == 0 && c.b == 0) ++row.black;
      if (c.b != 255 || c.r != 0) row.left = std::min(row.left, x);
    }
  EXPECT_GT(rows[0].white, 20);
  EXPECT_EQ(rows[0].grey, 0);
  EXPECT_GT(rows[0].black, 10);
  EXPECT_GT(rows[1].grey, 20);
  EXPECT_EQ(rows[1].white, 0);
  EXPECT_GT(rows[1].black, 10) << "a locked item keeps its shadow";
  EXPECT_EQ(rows[2].white + rows[2].grey + rows[2].black, 0);
  for (int k : {0, 1}) {
    EXPECT_GE(rows[k].left, menu::kItemX);
    EXPECT_LT(rows[k].left, menu::kItemX + 4);
  }
}

// The whole game on the bundled data, from a working directory that sees its dat folder.
class TitlePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    menu_script::ResetToTitle();
    const std::filesystem::path data = std::filesystem::path(QUORVANE_GAME_DIR) / "dat";
    ASSERT_TRUE(std::filesystem::exists(data / "system" / "title.jpg")) << "the data set is not built";
    std::filesystem::create_directory_symlink(data, dir.path() / "dat");
  }
  testing_support::TempWorkingDir dir;
};

TEST_F(TitlePicture, TitleMenuMatchesItsGoldenPicture) {
  // Frame 1 is the loading picture, frame 2 the title menu's first frame.
  headless::Script script = Keys().Idle(2).Script();
  std::vector<std::uint32_t> shot;
  script.onPresent = [&shot](int frame) {
    if (frame == 2) shot.assign(headless::Picture(), headless::Picture() + kPictureWidth * kPictureHeight);
  };
  headless::Install(script);
  EXPECT_EQ(RunGame(), 0);
  ASSERT_EQ(shot.size(), static_cast<size_t>(kPictureWidth * kPictureHeight));
  EXPECT_TRUE(testing_support::MatchesGolden("title_menu", shot.data()));
}

TEST_F(TitlePicture, StageSelectDimsTheTitlePictureAndNothingElse) {
  // Title first frame (2), then the start menu, then the stage select.
  Keys keys = Keys().Idle(2).Tap(keycode::Z).Tap(keycode::Down).Tap(keycode::Z).Idle(2);
  headless::Script script = keys.Script();
  std::vector<std::uint32_t> title, select;
  const int last = keys.Size();
  script.onPresent = [&](int frame) {
    const std::uint32_t* pic = headless::Picture();
    if (frame == 2) title.assign(pic, pic + kPictureWidth * kPictureHeight);
    if (frame == last - 1) select.assign(pic, pic + kPictureWidth * kPictureHeight);
  };
  headless::Install(script);
  RunGame();
  ASSERT_FALSE(title.empty());
  ASSERT_FALSE(select.empty());
  // Above every band the picture is the title picture, at half its brightness in the stage select.
  int compared = 0;
  for (int y = 0; y < 140; y += 7)
    for (int x = 0; x < kPictureWidth; x += 13) {
      Rgb bright = At(title.data(), x, y), dim = At(select.data(), x, y);
      EXPECT_NEAR(dim.r, bright.r * 128 / 255, 1) << x << "," << y;
      EXPECT_NEAR(dim.g, bright.g * 128 / 255, 1) << x << "," << y;
      compared += bright.r + bright.g > 40;
    }
  EXPECT_GT(compared, 50) << "the title picture should not be dark";
  // The items are drawn at full brightness again: "STAGE 1" has pure white pixels.
  int white = 0;
  for (int y = 148; y < 160; ++y)
    for (int x = 30; x < 120; ++x) {
      Rgb c = At(select.data(), x, y);
      white += c.r == 255 && c.g == 255 && c.b == 255;
    }
  EXPECT_GT(white, 10);
}

// Pause in the title menu goes back to the dispatcher, whose title work plays its music anew.
TEST_F(TitlePicture, PauseInTheTitleMenuStartsTheTitleWorkAgain) {
  Keys keys = Keys().Idle(2).Tap(keycode::Down).Tap(keycode::Escape).Idle(2);
  headless::Script script = keys.Script();
  std::vector<int> voiceAt(keys.Size() + 1, -1);
  script.onPresent = [&](int frame) {
    const kitcore::SoundRecord* music = kitcore::FindSound(musicTracks[music::kTitle]);
    voiceAt[frame] = music ? music->currentVoice : -1;
  };
  headless::Install(script);
  EXPECT_EQ(RunGame(), 0);
  ASSERT_NE(voiceAt[2], -1) << "the title music should be loaded";
  // Frames 2 to 4 are the first title menu; the pause frame is not shown; from frame 5 on the
  // title work has played its music once more.
  EXPECT_EQ(voiceAt[4], voiceAt[2]);
  EXPECT_NE(voiceAt[5], voiceAt[4]);
  EXPECT_EQ(headless::FramesPresented(), keys.Size());
  EXPECT_EQ(livesLeft, 3);
}

}  // namespace
