// The title picture is laid out for the texts the screens put on it. Each screen that shows it runs
// twice: once with no picture, where its texts are the only pixels in their colours, and once over
// the bundled picture. Wherever a text lies (its glyphs, the spaces within its line and a margin
// around them), the picture must be plain, with no star, edge, line or figure there, and shown dark
// enough that every text, the grey of a locked item included, reads without its shadow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/image_decode.h"
#include "platform/draw.h"
#include "shell/end_screens.h"
#include "shell/key_config.h"
#include "shell/menu_look.h"
#include "shell/options_menu.h"
#include "shell/scenes.h"
#include "shell/title_menu.h"
#include "state/asset_tables.h"
#include "state/run_values.h"
#include "tests/scenario/screens_fixture.h"
#include "tests/support/temp_dir.h"

namespace {
using screens_test::Frames;
namespace fs = std::filesystem;

constexpr int kWidth = kPictureWidth;
constexpr int kHeight = kPictureHeight;
constexpr int kTitlePicture = 17;
// Spaces within a line (the padding of the table rows) up to this width count as the line.
constexpr int kLineGap = 32;
// How far around its line a text needs the picture plain.
constexpr int kMargin = 3;
// The largest spread of brightness within three pixels square of the picture behind a text: a
// smooth sky passes, a star, an outline, a window or a rule does not.
constexpr int kMaxSpread = 16;
// The brightest the picture may be shown behind a text: half the grey of a locked item.
constexpr int kMaxShown = 64;

using Picture = std::vector<std::uint32_t>;
using Mask = std::vector<std::uint8_t>;

int Luma(std::uint32_t p) {
  return (299 * static_cast<int>(p >> 16 & 0xFF) + 587 * static_cast<int>(p >> 8 & 0xFF) +
          114 * static_cast<int>(p & 0xFF)) /
         1000;
}

std::uint32_t Rgb(menu::Rgb c) { return GetColorValue(c.r, c.g, c.b) & 0xFFFFFF; }

// The pixels of a frame drawn over no picture that are in one of the colours the screens write
// their texts in.
Mask Glyphs(const Picture& frame) {
  const std::uint32_t colours[] = {Rgb(menu::kWhite), Rgb(menu::kGrey), Rgb(menu::kLightGreen)};
  Mask glyphs(frame.size(), 0);
  for (size_t i = 0; i < frame.size(); ++i)
    glyphs[i] = std::find(std::begin(colours), std::end(colours), frame[i] & 0xFFFFFF) != std::end(colours);
  return glyphs;
}

// What the texts cover: every scan line joined across the spaces within a line, then widened by
// the margin on every side.
Mask Cover(const Mask& glyphs) {
  Mask lines = glyphs;
  for (int y = 0; y < kHeight; ++y) {
    int last = -1;
    for (int x = 0; x < kWidth; ++x) {
      if (!glyphs[y * kWidth + x]) continue;
      if (last >= 0 && x - last <= kLineGap)
        std::fill(lines.begin() + y * kWidth + last, lines.begin() + y * kWidth + x, 1);
      last = x;
    }
  }
  Mask cover(glyphs.size(), 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (!lines[y * kWidth + x]) continue;
      for (int cy = std::max(0, y - kMargin); cy <= std::min(kHeight - 1, y + kMargin); ++cy)
        for (int cx = std::max(0, x - kMargin); cx <= std::min(kWidth - 1, x + kMargin); ++cx)
          cover[cy * kWidth + cx] = 1;
    }
  return cover;
}

// Counts the covered pixels that fail, naming the first.
class Faults {
 public:
  void Add(int x, int y, int value) {
    if (count_++ == 0) first_ << "(" << x << ", " << y << ") at " << value;
  }
  ::testing::AssertionResult Result(const char* what) const {
    if (count_ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count_ << " pixels behind the texts " << what << ", the first "
                                         << first_.str();
  }

 private:
  int count_ = 0;
  std::ostringstream first_;
};

// Brightness spread over the three pixels square around each covered pixel of the picture itself.
::testing::AssertionResult PlainBehind(const Mask& cover, const Picture& picture) {
  Faults faults;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (!cover[y * kWidth + x]) continue;
      int low = 255, high = 0;
      for (int ny = std::max(0, y - 1); ny <= std::min(kHeight - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(kWidth - 1, x + 1); ++nx) {
          low = std::min(low, Luma(picture[ny * kWidth + nx]));
          high = std::max(high, Luma(picture[ny * kWidth + nx]));
        }
      if (high - low > kMaxSpread) faults.Add(x, y, high - low);
    }
  return faults.Result("are not plain");
}

// The picture as the screen shows it (dimmed, under a band) behind the texts, leaving out the
// glyphs and the cursor bar, which are the screen's own colours; a shadow shows black and passes.
::testing::AssertionResult DarkBehind(const Mask& cover, const Picture& bare, const Picture& shown) {
  Faults faults;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    if (!cover[i] || (bare[i] & 0xFFFFFF) != 0) continue;
    if (Luma(shown[i]) > kMaxShown) faults.Add(i % kWidth, i / kWidth, Luma(shown[i]));
  }
  return faults.Result("are shown too bright");
}

struct Screen {
  const char* name;
  void (*run)();
  // Frames presented before the one looked at: past the fade-in where the screen has one.
  int frames;
};

// Names the screen in the test's name and in its failures.
void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

const Screen kScreens[] = {
    {"TitleMenu", RunTitleMenu, 2},
    {"StartMenu", RunStartMenu, 2},
    {"StageSelect", RunStageSelectMenu, 2},
    {"OptionsMenu", RunOptionsMenu, 2},
    {"KeyConfiguration", RunKeyConfigMenu, 2},
    {"ScoreView", RunScoreView, 25},
    {"ClearResult", RunClearResultScene, 25},
    {"BossRushResult", RunBossRushResultScene, 25},
    {"BossRushUnlockNotice", RunBossRushUnlockScene, 25},
};

// Every row of both tables filled, so the rows are as wide and as inked as they get.
SaveRecord FullTables() {
  SaveRecord record = DefaultSaveRecord();
  const int lives[6] = {3, 2, 1, 0, -4, -12};
  for (int k = 0; k < 6; ++k) {
    record.clearLives[k] = lives[k];
    record.clearDates[k] = {2026, 10 + k % 3, 28 - k, 21, 5, 0};
    record.bossRushTimes[k] = 3725 + 4000 * k;
    record.bossRushDates[k] = {2027, 12 - k, 10 + k, 9, 30, 0};
  }
  return record;
}

class TitlePictureBehindTexts : public screens_test::ScreenTest, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    const fs::path data = fs::path(QUORVANE_GAME_DIR) / "dat";
    const fs::path title = data / "system" / "title.jpg";
    ASSERT_TRUE(fs::exists(title)) << "the data set is not built";
    fs::create_directory_symlink(data, dir.path() / "dat");
    LoadMusic();  // starts the kit, whose font the texts need
    picture_ = LoadImageFile("dat/system/title.jpg", 0);
    ASSERT_GT(picture_, 0);
    const std::string bytes = testing_support::ReadFileBytes(title);
    kitcore::DecodedImage decoded;
    std::string error;
    ASSERT_TRUE(kitcore::DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), decoded, error))
        << error;
    ASSERT_EQ(decoded.width, kWidth);
    ASSERT_EQ(decoded.height, kHeight);
    decoded_ = std::move(decoded.pixels);
  }

  // The last frame of the screen, with the title picture behind it or none.
  Picture Shot(const Screen& screen, int titleHandle) {
    menu_script::ResetToTitle();
    saveRecord = FullTables();
    stagesUnlocked = 0;  // the locked items show, grey
    livesLeft = -2;
    bossRushFrames = 3725;
    stagePhase = 0;
    systemImages[kTitlePicture].handle = titleHandle;
    Frames frames = Frames().Idle(screen.frames);
    headless::Script script = frames.Script();
    Picture shot;
    script.onPresent = [&shot, &screen](int frame) {
      if (frame == screen.frames) shot.assign(headless::Picture(), headless::Picture() + kWidth * kHeight);
    };
    headless::Install(script);
    screen.run();
    return shot;
  }

  int picture_ = -1;
  Picture decoded_;
};

TEST_P(TitlePictureBehindTexts, EveryTextStandsOnPlainDarkSky) {
  const Screen& screen = GetParam();
  const Picture bare = Shot(screen, -1);
  const Picture shown = Shot(screen, picture_);
  ASSERT_EQ(bare.size(), decoded_.size());
  ASSERT_EQ(shown.size(), decoded_.size());
  const Mask glyphs = Glyphs(bare);
  ASSERT_GT(std::count(glyphs.begin(), glyphs.end(), 1), 100) << "the screen drew no text";
  const Mask cover = Cover(glyphs);
  EXPECT_TRUE(PlainBehind(cover, decoded_));
  EXPECT_TRUE(DarkBehind(cover, bare, shown));
}

INSTANTIATE_TEST_SUITE_P(Screens, TitlePictureBehindTexts, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return info.param.name; });

}  // namespace
