// The blend rules hold on every pixel of wide rows, where the rasteriser works four pixels at a
// time, for every mode, with and without brightness, mirrored or not, over a varied destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/core/picture.h"
#include "platform/core/raster.h"
#include "platform/draw.h"

namespace {

unsigned Round255(unsigned x) { return (2 * x + 255) / 510; }

// The rules of draw.h, one channel at a time.
std::uint32_t Reference(std::uint32_t d, std::uint32_t texel, int transparent, int mode, unsigned param,
                        const unsigned bright[3]) {
  unsigned alpha = transparent ? texel >> 24 : 255;
  unsigned a = mode == 0 ? alpha : Round255(param * alpha);
  if (a == 0) return d;
  std::uint32_t out = 0xFF000000u;
  for (int ch = 0; ch < 3; ++ch) {
    int shift = 16 - 8 * ch;
    unsigned c = texel >> shift & 0xFF, dc = d >> shift & 0xFF;
    if (mode == 10) c = 255 - c;
    c = Round255(c * bright[ch]);
    unsigned v = mode == 2 ? std::min(255u, dc + Round255(c * a)) : Round255(c * a + dc * (255 - a));
    out |= v << shift;
  }
  return out;
}

TEST(RasterRows, EveryPixelFollowsTheRules) {
  std::mt19937 random(12345);
  // Odd, so rows end with a partial group of four. Rows 0 and 3 mix alphas, row 1 is wholly
  // opaque and row 2 wholly clear, which the rasteriser copies or skips as a whole.
  const int width = 37, height = 4;
  std::vector<std::uint32_t> texels(width * height);
  for (int i = 0; i < width * height; ++i) {
    std::uint32_t& t = texels[i];
    t = random();
    // Plenty of the alphas that have shortcuts.
    unsigned pick = random() % 4;
    int row = i / width;
    if (row == 2 || (row != 1 && pick == 0)) t &= 0x00FFFFFFu;
    if (row == 1 || (row != 2 && pick == 1)) t |= 0xFF000000u;
  }
  std::vector<std::uint32_t> backdrop(kPictureWidth * kPictureHeight);
  for (auto& b : backdrop) b = random() | 0xFF000000u;

  const int modes[] = {0, 1, 2, 10};
  const int params[] = {255, 128, 1};
  const unsigned brights[][3] = {{255, 255, 255}, {255, 128, 0}};
  int checked = 0;
  for (int mode : modes)
    for (int param : params)
      for (auto& bright : brights)
        for (int transparent : {0, 1})
          for (int mirrored : {0, 1}) {
            kitcore::ReleaseAllImages();
            int image = kitcore::AddImageFromPixels(texels.data(), width, height);
            std::copy(backdrop.begin(), backdrop.end(), kitcore::Picture());
            SetBlendMode(mode, param);
            SetDrawBrightness(static_cast<int>(bright[0]), static_cast<int>(bright[1]), static_cast<int>(bright[2]));
            const int x = 3, y = 9;
            if (mirrored)
              DrawImageMirrored(x, y, image, transparent);
            else
              DrawImage(x, y, image, transparent);
            // And a box of one colour through the same rows.
            DrawRectangle(0, 20, 41, 21, texels[5], 1);
            for (int v = 0; v < height; ++v)
              for (int i = 0; i < width; ++i) {
                int u = mirrored ? width - 1 - i : i;
                int at = (y + v) * kPictureWidth + x + i;
                std::uint32_t want =
                    Reference(backdrop[at], texels[v * width + u], transparent, mode, mode == 0 ? 0 : param, bright);
                ASSERT_EQ(kitcore::Picture()[at], want)
                    << "mode " << mode << " param " << param << " bright " << bright[1] << " transparent "
                    << transparent << " mirrored " << mirrored << " at " << i << "," << v;
                ++checked;
              }
            for (int i = 0; i < 41; ++i) {
              int at = 20 * kPictureWidth + i;
              ASSERT_EQ(kitcore::Picture()[at],
                        Reference(backdrop[at], texels[5], 0, mode, mode == 0 ? 0 : param, bright))
                  << "box, mode " << mode << " at " << i;
            }
          }
  EXPECT_EQ(checked, 4 * 3 * 2 * 2 * 2 * width * height);
  kitcore::ReleaseAllImages();
  kitcore::ResetDrawState();
}

// Transparent draws blend only the runs of each row that hold any alpha. Every shape of run, drawn
// plain and mirrored, inside the picture and across each of its borders, leaves every pixel of the
// picture as the rules say; so does an image whose runs a capture changed.
TEST(RasterRows, RunsOfClearTexelsAreSkippedWithoutLosingAnyOther) {
  std::mt19937 random(777);
  const int width = 40;
  // Per row, the columns with any alpha, as [begin, end) pairs.
  const std::vector<std::vector<std::pair<int, int>>> shapes = {
      {{0, 1}},            // one texel at the row's start
      {{39, 40}},          // and at its end
      {{37, 39}},          // near the end, too short for a whole group of four
      {{2, 6}, {22, 26}},  // a gap of sixteen
      {{2, 6}, {21, 26}},  // of fifteen
      {{0, 3}, {20, 40}},  // a gap of seventeen between runs of odd length
      {{1, 2}, {3, 4}, {5, 6}, {30, 31}, {33, 34}},
      {},         // wholly clear
      {{0, 40}},  // no clear texel, mixed alphas
      {{0, 20}, {36, 40}},
  };
  const int height = static_cast<int>(shapes.size()) + 1;  // and a wholly opaque last row
  std::vector<std::uint32_t> texels(width * height);
  for (int v = 0; v < height; ++v)
    for (int u = 0; u < width; ++u) {
      bool any = v == height - 1;
      if (v < height - 1)
        for (auto [b, e] : shapes[v]) any = any || (u >= b && u < e);
      unsigned alpha = v == height - 1 ? 255 : any ? 1 + random() % 255 : 0;
      texels[v * width + u] = alpha << 24 | (random() & 0xFFFFFFu);
    }
  std::vector<std::uint32_t> backdrop(kPictureWidth * kPictureHeight);
  for (auto& b : backdrop) b = random() | 0xFF000000u;
  const unsigned plain[3] = {255, 255, 255};

  auto check = [&](int image, const std::vector<std::uint32_t>& shown, int x, int y, int mode, bool mirrored) {
    std::copy(backdrop.begin(), backdrop.end(), kitcore::Picture());
    SetBlendMode(mode, 160);
    if (mirrored)
      DrawImageMirrored(x, y, image, 1);
    else
      DrawImage(x, y, image, 1);
    for (int py = 0; py < kPictureHeight; ++py)
      for (int px = 0; px < kPictureWidth; ++px) {
        int at = py * kPictureWidth + px, i = px - x, v = py - y;
        std::uint32_t want = backdrop[at];
        if (i >= 0 && i < width && v >= 0 && v < height)
          want =
              Reference(want, shown[v * width + (mirrored ? width - 1 - i : i)], 1, mode, mode == 0 ? 0 : 160, plain);
        ASSERT_EQ(kitcore::Picture()[at], want) << "mode " << mode << " mirrored " << mirrored << " drawn at " << x
                                                << "," << y << ": pixel " << px << "," << py;
      }
  };
  const std::pair<int, int> places[] = {{3, 9}, {-5, 30}, {-39, 50}, {300, 70}, {317, 229}, {-21, -4}};
  kitcore::ReleaseAllImages();
  int image = kitcore::AddImageFromPixels(texels.data(), width, height);
  for (auto [x, y] : places)
    for (int mode : {0, 1, 2})
      for (bool mirrored : {false, true}) check(image, texels, x, y, mode, mirrored);

  // Captured pixels are opaque: the runs of the image before must not survive.
  std::copy(backdrop.begin(), backdrop.end(), kitcore::Picture());
  ASSERT_EQ(CaptureScreenToImage(100, 100, 100 + width, 100 + height, image), 0);
  std::vector<std::uint32_t> captured(width * height);
  for (int v = 0; v < height; ++v)
    for (int u = 0; u < width; ++u) captured[v * width + u] = backdrop[(100 + v) * kPictureWidth + 100 + u];
  for (auto [x, y] : places)
    for (bool mirrored : {false, true}) check(image, captured, x, y, 1, mirrored);
  kitcore::ReleaseAllImages();
  kitcore::ResetDrawState();
}

}  // namespace

namespace {

// Rows are blended eight pixels at a time where the processor has AVX2, then four at a time, then
// one by one; whole rows that follow one another go in one call. Both sets, over every width up
// to three groups of eight, every edge of the picture, rows of every kind (clear texels, full
// texels, partial ones and groups of each, one run, opaque rows one under another), every mode,
// with and without brightness, transparency and mirroring: every pixel around the draw as the
// rules say, and the same for boxes of one colour. The image is a cell of a sheet.
TEST(RasterRows, EightAtATimeAndFourAtATimeGiveThePlainRule) {
  std::mt19937 random(4242);
  std::vector<std::uint32_t> backdrop(kPictureWidth * kPictureHeight);
  for (auto& b : backdrop) b = random() | 0xFF000000u;
  const int height = 7;
  const struct { int mode, param; } blends[] = {{0, 0}, {1, 128}, {1, 255}, {2, 200}, {10, 255}, {10, 100}};
  const unsigned plain[3] = {255, 255, 255}, tinted[3] = {200, 200, 255};
  for (bool avx2 : {true, false}) {
    kitcore::UseAvx2WhereItExists(avx2);
    for (int width = 1; width <= 25; ++width) {
      // Row 0: alphas 0, 255 and partial at random; 1 and 2: opaque; 3: clear; 4: one run of
      // partial alphas between clear ends; 5: full alphas but a clear first texel; 6: groups of
      // eight wholly full, wholly clear and mixed.
      std::vector<std::uint32_t> texels(static_cast<std::size_t>(width) * height);
      for (int v = 0; v < height; ++v)
        for (int u = 0; u < width; ++u) {
          unsigned pick = random() % 3, alpha = pick == 0 ? 0 : pick == 1 ? 255 : 1 + random() % 254;
          if (v == 1 || v == 2) alpha = 255;
          if (v == 3) alpha = 0;
          if (v == 4) alpha = u > 0 && u < width - 1 ? 1 + random() % 254 : 0;
          if (v == 5) alpha = u == 0 ? 0 : 255;
          if (v == 6) alpha = u / 8 % 3 == 0 ? 255 : u / 8 % 3 == 1 ? 0 : alpha;
          texels[v * width + u] = alpha << 24 | (random() & 0xFFFFFFu);
        }
      // A cell of a wider sheet, so that rows of the image are further apart than its width.
      auto sheet = std::make_shared<kitcore::PixelStore>();
      sheet->width = width + 5;
      sheet->height = height + 3;
      sheet->pixels.resize(static_cast<std::size_t>(sheet->width) * sheet->height);
      for (auto& t : sheet->pixels) t = random();
      for (int v = 0; v < height; ++v)
        std::copy_n(texels.begin() + v * width, width, sheet->pixels.begin() + (v + 2) * sheet->width + 3);
      kitcore::ReleaseAllImages();
      const int image = kitcore::AddImage(sheet, 3, 2, width, height);
      // Inside, and across the left, right, top and bottom edges.
      const std::pair<int, int> places[] = {
          {37, 50}, {-width / 2 - 1, 90}, {kPictureWidth - width / 2, 120}, {150, -3}, {200, kPictureHeight - 4}};
      for (auto [x, y] : places)
        for (const auto& blend : blends)
          for (const unsigned* bright : {plain, tinted})
            for (int transparent : {0, 1})
              for (bool mirrored : {false, true}) {
                std::copy(backdrop.begin(), backdrop.end(), kitcore::Picture());
                SetBlendMode(blend.mode, blend.param);
                SetDrawBrightness(static_cast<int>(bright[0]), static_cast<int>(bright[1]),
                                  static_cast<int>(bright[2]));
                if (mirrored)
                  DrawImageMirrored(x, y, image, transparent);
                else
                  DrawImage(x, y, image, transparent);
                // A box of one colour as wide as the image, on a row of its own.
                const int boxRow = y < 100 ? 200 : 10;
                DrawRectangle(x, boxRow, x + width, boxRow + 1, texels[0], 1);
                const unsigned param = blend.mode == 0 ? 0 : static_cast<unsigned>(blend.param);
                // x and y by copy: clang before 16 cannot capture a structured binding.
                auto expect = [&, x = x, y = y](int px, int py, std::uint32_t want) {
                  const int at = py * kPictureWidth + px;
                  ASSERT_EQ(kitcore::Picture()[at], want)
                      << (avx2 ? "AVX2" : "SSE2") << " width " << width << " at " << x << "," << y << " mode "
                      << blend.mode << " param " << blend.param << " bright " << bright[0] << " transparent "
                      << transparent << " mirrored " << mirrored << ": pixel " << px << "," << py;
                };
                for (int py = std::max(y - 1, 0); py < std::min(y + height + 1, kPictureHeight); ++py)
                  for (int px = std::max(x - 1, 0); px < std::min(x + width + 1, kPictureWidth); ++px) {
                    const int i = px - x, v = py - y, at = py * kPictureWidth + px;
                    std::uint32_t want = backdrop[at];
                    if (i >= 0 && i < width && v >= 0 && v < height)
                      want = Reference(want, texels[v * width + (mirrored ? width - 1 - i : i)], transparent,
                                       blend.mode, param, bright);
                    expect(px, py, want);
                  }
                for (int px = std::max(x - 1, 0); px < std::min(x + width + 1, kPictureWidth); ++px) {
                  const int at = boxRow * kPictureWidth + px;
                  const bool inside = px >= x && px < x + width;
                  expect(px, boxRow,
                         inside ? Reference(backdrop[at], texels[0], 0, blend.mode, param, bright) : backdrop[at]);
                }
              }
    }
  }
  kitcore::UseAvx2WhereItExists(true);
  kitcore::ReleaseAllImages();
  kitcore::ResetDrawState();
}

}  // namespace
