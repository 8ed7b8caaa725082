// The kit's text: IPAGothic at 11 px, monochrome, under the blend rules; the menu golden picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/core/picture.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "tests/support/golden.h"

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
const char* const kStart = "ゲームスタート";
const char* const kRestartNote = "※設定の変更を適用するには再起動してください。";

std::vector<std::uint32_t> Snapshot() {
  return std::vector<std::uint32_t>(kitcore::Picture(), kitcore::Picture() + kPictureWidth * kPictureHeight);
}

struct Box {
  int left = kPictureWidth, top = kPictureHeight, right = -1, bottom = -1, count = 0;
};

// Where pixels differ from black.
Box Painted() {
  Box box;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x)
      if (kitcore::Picture()[y * kPictureWidth + x] != kBlack) {
        box.left = std::min(box.left, x), box.right = std::max(box.right, x);
        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
        ++box.count;
      }
  return box;
}

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    kitcore::ResetDrawState();
    kitcore::ClearPicture();
  }
  void TearDown() override { kitcore::ResetDrawState(); }
};

TEST_F(Text, FullWidthAdvancesElevenAndHalfWidthSix) {
  struct Case {
    const char* one;
    const char* two;
    int advance;
  } cases[] = {{"あ", "ああ", 11}, {"変", "変変", 11}, {"A", "AA", 6}, {"7", "77", 6}};
  for (const Case& c : cases) {
    kitcore::ClearPicture();
    DrawPlainText(50, 50, c.one, kWhite, 0);
    DrawPlainText(50 + c.advance, 50, c.one, kWhite, 0);
    auto separate = Snapshot();
    ASSERT_GT(Painted().count, 0) << c.one;
    kitcore::ClearPicture();
    DrawPlainText(50, 50, c.two, kWhite, 0);
    EXPECT_TRUE(separate == Snapshot()) << c.two;
  }
}

TEST_F(Text, LinesSitBelowTheirTopLeftCorner) {
  for (const char* line : {kStart, kRestartNote, "×3 :12/100 01:02:03"}) {
    kitcore::ClearPicture();
    DrawPlainText(20, 100, line, kWhite, 0);
    Box box = Painted();
    EXPECT_GE(box.left, 20) << line;
    EXPECT_GE(box.top, 100) << line;
    EXPECT_LT(box.bottom, 100 + 12) << line;
  }
  // 23 full-width characters make 253 pixels.
  EXPECT_LT(Painted().right, 20 + 253);
  kitcore::ClearPicture();
  DrawPlainText(20, 100, kRestartNote, kWhite, 0);
  EXPECT_GE(Painted().right, 20 + 253 - 11);
}

TEST_F(Text, GlyphPixelsTakeTheColourUnderBlendAndBrightness) {
  DrawPlainText(10, 10, kStart, 0xFF102030u, 0);
  for (std::uint32_t p : Snapshot()) ASSERT_TRUE(p == kBlack || p == 0xFF102030u) << std::hex << p;
  kitcore::ClearPicture();
  SetBlendMode(1, 128);
  SetDrawBrightness(255, 255, 0);
  DrawPlainText(10, 10, kStart, kWhite, 255);
  // round(255 * 128 / 255) = 128 in red and green; blue darkened to 0 by the brightness.
  for (std::uint32_t p : Snapshot()) ASSERT_TRUE(p == kBlack || p == 0xFF808000u) << std::hex << p;
  EXPECT_GT(Painted().count, 20);
}

TEST_F(Text, FormattedTextMatchesThePlainText) {
  DrawFormattedText(30, 30, kWhite, "×%d :%2d/100 %02d:%02d:%02d", 3, 7, 1, 2, 3);
  auto formatted = Snapshot();
  kitcore::ClearPicture();
  DrawPlainText(30, 30, "×3 : 7/100 01:02:03", kWhite, 0);
  EXPECT_TRUE(formatted == Snapshot());
  EXPECT_EQ(DrawFormattedText(0, 0, kWhite, nullptr), -1);
  EXPECT_EQ(DrawPlainText(0, 0, nullptr, kWhite, 0), -1);
}

TEST_F(Text, FormattedTextStopsAt2047Bytes) {
  // Only the tail of the line is on screen: the kept "BC" and the dropped "DEF".
  std::string line(2045, 'A');
  line += "BCDEF";
  const int x = -2040 * 6;
  DrawFormattedText(x, 0, kWhite, "%s", line.c_str());
  auto formatted = Snapshot();
  kitcore::ClearPicture();
  DrawPlainText(x, 0, line.substr(0, 2047).c_str(), kWhite, 0);
  EXPECT_TRUE(formatted == Snapshot());
  kitcore::ClearPicture();
  DrawPlainText(x, 0, line.c_str(), kWhite, 0);
  EXPECT_FALSE(formatted == Snapshot());
}

TEST_F(Text, SizeAndWeight) {
  DrawPlainText(10, 10, "田", kWhite, 0);
  Box regular = Painted();
  kitcore::ClearPicture();
  EXPECT_EQ(SetTextSize(22), 0);
  DrawPlainText(10, 10, "田", kWhite, 0);
  Box large = Painted();
  EXPECT_GT(large.bottom - large.top, 2 * (regular.bottom - regular.top) - 3);
  EXPECT_EQ(SetTextSize(0), -1);
  EXPECT_EQ(SetTextSize(-3), -1);
  kitcore::ResetDrawState();
  kitcore::ClearPicture();
  SetTextWeight(4);
  DrawPlainText(10, 10, "田", kWhite, 0);
  EXPECT_GT(Painted().count, regular.count);
  kitcore::ResetDrawState();
  kitcore::ClearPicture();
  DrawPlainText(10, 10, "田", kWhite, 0);
  EXPECT_EQ(Painted().count, regular.count) << "the reset gives back 11 px, weight 1";
}

// A malformed sequence is drawn as one replacement glyph per byte it spoils, and one cut short by
// the end of the string stops at the terminator: each string here is followed in memory by a
// character that a decoder reading past its end would draw.
TEST_F(Text, MalformedUtf8IsDrawnAsReplacementGlyphsWithoutReadingPastTheEnd) {
  const auto replaced = [](int n) {
    std::string glyphs;
    for (int i = 0; i < n; ++i) glyphs += "\xEF\xBF\xBD";
    return glyphs;
  };
  // The replacement glyph paints and advances, so a glyph too many or too few changes the picture.
  DrawPlainText(10, 10, replaced(1).c_str(), kWhite, 0);
  const auto one = Snapshot();
  ASSERT_GT(Painted().count, 0);
  kitcore::ClearPicture();
  DrawPlainText(10, 10, replaced(2).c_str(), kWhite, 0);
  ASSERT_FALSE(one == Snapshot());
  // Laid out by hand: the formatter would break the strings that are cut to end a hex escape.
  // clang-format off
  const struct {
    const char* what;
    const char* text;
    std::string drawnAs;
  } cases[] = {
      {"a lead byte alone at the end", "A\xE3", "A" + replaced(1)},
      {"two bytes of three at the end", "A\xE3\x82", "A" + replaced(2)},
      {"three bytes of four at the end", "A\xF0\x9F\x98", "A" + replaced(3)},
      {"a two-byte lead alone at the end", "A\xC3", "A" + replaced(1)},
      {"a lone continuation byte at the end", "A\x80", "A" + replaced(1)},
      {"a byte that starts nothing", ("A\xFF" "B"), "A" + replaced(1) + "B"},
      {"an overlong encoding", "\xC0\xAF", replaced(2)},
      {"a surrogate", "\xED\xA0\x80", replaced(3)},
      {"past U+10FFFF", "\xF4\x90\x80\x80", replaced(4)},
      {"a sequence cut short by the next character", "\xE3\x82" "A", replaced(2) + "A"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string inMemory = std::string(c.text) + '\0' + "田";
    kitcore::ClearPicture();
    EXPECT_EQ(DrawPlainText(10, 10, inMemory.c_str(), kWhite, 0), 0);
    const auto drawn = Snapshot();
    const int drawnRight = Painted().right;
    kitcore::ClearPicture();
    DrawPlainText(10, 10, c.drawnAs.c_str(), kWhite, 0);
    EXPECT_EQ(drawnRight, Painted().right) << "the painted width";
    EXPECT_TRUE(drawn == Snapshot()) << "the glyphs drawn";
  }
  // A clipped line far off every side draws nothing and does not wrap around.
  kitcore::ClearPicture();
  DrawPlainText(-100000, 10, kStart, kWhite, 0);
  DrawPlainText(10, 100000, kStart, kWhite, 0);
  DrawPlainText(10, -100000, kStart, kWhite, 0);
  EXPECT_EQ(Painted().count, 0);
}

// A menu frame: a background, a black band at alpha 128, a red cursor bar, and shadowed lines.
TEST_F(Text, MenuLikeFrameMatchesItsGoldenPicture) {
  kitcore::ReleaseAllImages();
  std::vector<std::uint32_t> backdrop(kPictureWidth * kPictureHeight);
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x)
      backdrop[y * kPictureWidth + x] = 0xFF000000u | (x * 255 / 319) << 16 | (y * 255 / 239) << 8 | 0x60u;
  int background = kitcore::AddImageFromPixels(backdrop.data(), kPictureWidth, kPictureHeight);
  DrawImage(0, 0, background, 0);
  SetBlendMode(1, 128);
  DrawRectangle(0, 70, 320, 190, GetColorValue(0, 0, 0), 1);
  DrawRectangle(100, 98, 220, 110, GetColorValue(255, 0, 0), 1);
  SetBlendMode(0, 0);
  auto shadowed = [](int x, int y, const char* text) {
    DrawPlainText(x + 1, y + 1, text, GetColorValue(0, 0, 0), 0);
    DrawPlainText(x, y, text, GetColorValue(255, 255, 255), 0);
  };
  shadowed(122, 98, kStart);
  shadowed(33, 160, kRestartNote);
  EXPECT_TRUE(testing_support::MatchesGolden("menu_like", kitcore::Picture()));
  kitcore::ReleaseAllImages();
}

}  // namespace
