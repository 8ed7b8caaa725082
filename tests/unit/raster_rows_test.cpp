// The blend rules hold on every pixel of wide rows, where the rasteriser works four pixels at a
// time, for every mode, with and without brightness, mirrored or not, over a varied destination.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/core/picture.h"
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
            SetDrawBrightness(static_cast<int>(bright[0]), static_cast<int>(bright[1]),
                              static_cast<int>(bright[2]));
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
                std::uint32_t want = Reference(backdrop[at], texels[v * width + u], transparent, mode,
                                               mode == 0 ? 0 : param, bright);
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

}  // namespace
