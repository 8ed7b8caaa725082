// Turned and scaled images visit only the columns of each row that show the image, and skip the
// ones that surely show clear texels; the picture must come out as if every pixel of the picture
// had been tested against the turn rule of draw.h on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/core/picture.h"
#include "platform/core/raster.h"
#include "platform/draw.h"

namespace {

constexpr std::uint32_t kBackdrop = 0xFF102030u;

// An image given texel by texel: index v * width + u. Alpha 0 is clear, anything else opaque.
struct Texels {
  int width, height;
  std::vector<std::uint32_t> pixels;
};

// Every texel opaque and unique.
Texels Numbered(int w, int h) {
  Texels t{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h))};
  for (int v = 0; v < h; ++v)
    for (int u = 0; u < w; ++u)
      t.pixels[v * w + u] = 0xFF000000u | static_cast<unsigned>(u) << 16 | static_cast<unsigned>(v) << 8 | 7u;
  return t;
}

// The same with the texels where keep(u, v) is false made clear.
template <typename F>
Texels Shaped(int w, int h, F keep) {
  Texels t = Numbered(w, h);
  for (int v = 0; v < h; ++v)
    for (int u = 0; u < w; ++u)
      if (!keep(u, v)) t.pixels[v * w + u] = 0;
  return t;
}

// A 6x5 cell at (3, 2) of a numbered 13x9 sheet; own gets the cell's texels.
int SheetCell(Texels& own) {
  const int sheetW = 13, sheetH = 9, x = 3, y = 2, w = 6, h = 5;
  Texels sheet = Numbered(sheetW, sheetH);
  auto store = std::make_shared<kitcore::PixelStore>();
  store->width = sheetW;
  store->height = sheetH;
  store->pixels = sheet.pixels;
  own = Texels{w, h, {}};
  for (int v = 0; v < h; ++v)
    for (int u = 0; u < w; ++u) own.pixels.push_back(sheet.pixels[(y + v) * sheetW + x + u]);
  return kitcore::AddImage(store, x, y, w, h);
}

struct Turn {
  int cx, cy;
  double scale, angle;
  int mirror;
};

std::string Describe(const Turn& t, int transparent) {
  return "turn at " + std::to_string(t.cx) + "," + std::to_string(t.cy) + " scale " + std::to_string(t.scale) +
         " angle " + std::to_string(t.angle) + (t.mirror ? " mirrored" : "") + (transparent ? " transparent" : "");
}

// The rule of draw.h, in the doubles the rasteriser uses (quarter turns exact).
struct Rule {
  const Texels& img;
  Turn t;
  double a, b;
  Rule(const Texels& image, const Turn& turn) : img(image), t(turn) {
    double cs = std::cos(t.angle), sn = std::sin(t.angle);
    if (std::fabs(cs) < 1e-12) cs = 0, sn = std::copysign(1.0, sn);
    if (std::fabs(sn) < 1e-12) sn = 0, cs = std::copysign(1.0, cs);
    a = cs / t.scale;
    b = sn / t.scale;
  }
  // The texel's index for one pixel, or -1 outside the image.
  long long TexelAt(int px, int py) const {
    double dx = static_cast<double>(px) + 0.5 - t.cx, dy = static_cast<double>(py) + 0.5 - t.cy;
    double sx = dx * a + dy * b + img.width / 2.0;
    double sy = dy * a - dx * b + img.height / 2.0;
    if (!(sx >= 0 && sx < img.width && sy >= 0 && sy < img.height)) return -1;
    int u = static_cast<int>(sx), v = static_cast<int>(sy);
    if (t.mirror) u = img.width - 1 - u;
    return static_cast<long long>(v) * img.width + u;
  }
};

class RasterTurned : public ::testing::Test {
 protected:
  void SetUp() override {
    kitcore::ReleaseAllImages();
    kitcore::ResetDrawState();
  }
  void TearDown() override {
    kitcore::ReleaseAllImages();
    kitcore::ResetDrawState();
    kitcore::UseAvx2WhereItExists(true);
  }

  // Draws the turn over the backdrop in mode 0 and compares every pixel of the picture with the
  // rule; reports the first few differences. Returns how many pixels the image covers.
  static int Check(const Texels& img, int handle, const Turn& t, int transparent) {
    std::fill(kitcore::Picture(), kitcore::Picture() + kPictureWidth * kPictureHeight, kBackdrop);
    EXPECT_EQ(DrawImageRotated(t.cx, t.cy, t.scale, t.angle, handle, transparent, t.mirror), 0);
    const Rule rule(img, t);
    int wrong = 0, covered = 0;
    for (int py = 0; py < kPictureHeight; ++py)
      for (int px = 0; px < kPictureWidth; ++px) {
        long long texel = rule.TexelAt(px, py);
        std::uint32_t want = kBackdrop;
        if (texel >= 0) {
          std::uint32_t p = img.pixels[static_cast<std::size_t>(texel)];
          if (!transparent || p >> 24) want = p | 0xFF000000u, ++covered;
        }
        std::uint32_t got = kitcore::Picture()[py * kPictureWidth + px];
        if (got != want && wrong++ < 4)
          ADD_FAILURE() << Describe(t, transparent) << ": pixel (" << px << ", " << py << ") is " << std::hex << got
                        << ", expected " << want;
      }
    return covered;
  }

  // Every turn of the table, with and without transparency, of the image alone in a fresh store;
  // returns how many pixels it covered in all.
  int CheckEveryTurn(const Texels& img, const std::string& label);
};

// Turns whose row ends fall on texel edges exactly (quarter turns at scales 1, 2 and 1/2, where pixel
// centres land on whole texel coordinates), or a hair either side of them, or at the picture's
// borders, where the columns are clipped and the last group of four is padded to the left.
const Turn kTurns[] = {
    {40, 30, 1.0, 0.0, 0},
    {40, 30, 1.0, M_PI / 2, 0},
    {41, 30, 0.5, 0.0, 0},
    {41, 31, 0.5, M_PI, 1},
    {40, 30, 2.0, -M_PI / 2, 0},
    {40, 30, 0.5, 3 * M_PI / 2, 1},
    {40, 30, 1.0, 1e-13, 0},
    {40, 30, 1.0, M_PI / 2 + 1e-9, 0},
    {40, 30, 1.0, -1e-9, 1},
    {50, 40, 1.0, M_PI / 4, 0},
    {50, 40, 1.4142135623730951, M_PI / 4, 0},
    {50, 40, 1.5, 0.3, 1},
    {50, 40, 0.37, 2.5, 0},
    {50, 40, 2.75, -0.7, 0},
    {50, 40, 0.05, 0.4, 0},
    {-3, 12, 1.0, 0.2, 0},
    {318, 120, 1.0, -0.25, 1},
    {319, 239, 2.0, 1.1, 0},
    {160, -20, 1.0, M_PI / 4, 0},
    {160, 120, 40.0, 0.9, 0},
    {316, 5, 0.5, 0.0, 0},
};

int RasterTurned::CheckEveryTurn(const Texels& img, const std::string& label) {
  SetUp();
  const int handle = kitcore::AddImageFromPixels(img.pixels.data(), img.width, img.height);
  int covered = 0;
  for (const Turn& t : kTurns)
    for (int transparent : {0, 1}) {
      SCOPED_TRACE(label);
      covered += Check(img, handle, t, transparent);
    }
  return covered;
}

TEST_F(RasterTurned, EveryPixelFollowsTheTurnRule) {
  const Texels images[] = {Numbered(7, 5), Numbered(8, 8), Numbered(1, 9), Numbered(33, 3)};
  for (const Texels& img : images) CheckEveryTurn(img, std::to_string(img.width) + "x" + std::to_string(img.height));
}

// Clear texels are skipped by an outline of the rest; whatever its shape (hollow, slanted, thin,
// in pieces, in one corner), no texel with alpha may be lost, and drawn without transparency the
// clear ones show too.
TEST_F(RasterTurned, SkippingClearTexelsLosesNoneOfTheOthers) {
  const Texels shapes[] = {
      // A beam: a cone widening downwards in the lower half, clear above.
      Shaped(16, 40, [](int u, int v) { return v >= 20 && std::fabs(u + 0.5 - 8) < 1 + 7 * (v - 20) / 20.0; }),
      // The same narrowing downwards, and leaning.
      Shaped(16, 40, [](int u, int v) { return v < 30 && u >= v / 3 && u < 16 - (30 - v) / 3; }),
      // A ring: its hole is clear, and so are its corners.
      Shaped(15, 15,
             [](int u, int v) {
               int d = (u - 7) * (u - 7) + (v - 7) * (v - 7);
               return d <= 49 && d >= 9;
             }),
      // An L, and two pieces with clear rows between them.
      Shaped(12, 12, [](int u, int v) { return u < 3 || v >= 9; }),
      Shaped(10, 14, [](int u, int v) { return (v < 3 && u > 6) || (v > 10 && u < 2); }),
      // One texel in a corner; a diagonal line one texel thick.
      Shaped(9, 6, [](int u, int v) { return u == 8 && v == 5; }),
      Shaped(12, 12, [](int u, int v) { return u == v; }),
  };
  int covered = 0;
  for (const Texels& img : shapes) covered += CheckEveryTurn(img, "shape " + std::to_string(&img - shapes));
  EXPECT_GT(covered, 0);
}

// Where the processor has AVX2, rows are sampled four pixels at a time and only their last few
// pixels two at a time; without it (forced here) the pairs take whole rows, of plain images, shaped
// ones and cells of a sheet, and must follow the same rule.
TEST_F(RasterTurned, TheTwoAtATimeSamplerAloneFollowsTheTurnRule) {
  kitcore::UseAvx2WhereItExists(false);
  const Texels images[] = {Numbered(7, 5), Numbered(1, 9), Numbered(33, 3), Shaped(16, 40, [](int u, int v) {
                             return v >= 20 && std::fabs(u + 0.5 - 8) < 1 + 7 * (v - 20) / 20.0;
                           })};
  for (const Texels& img : images) CheckEveryTurn(img, std::to_string(img.width) + "x" + std::to_string(img.height));
  Texels own;
  int cell = SheetCell(own);
  for (const Turn& t : kTurns) Check(own, cell, t, 1);
}

TEST_F(RasterTurned, WhollyClearImagesDrawNothingUntilACaptureFillsThem) {
  int image = MakeOffscreenImage(6, 4, 0);
  const Turn turn{30, 20, 2.0, 0.6, 0};
  Texels clear{6, 4, std::vector<std::uint32_t>(24, 0u)};
  EXPECT_EQ(Check(clear, image, turn, 1), 0);
  // Drawn without transparency even a clear image shows (as black).
  Check(clear, image, turn, 0);

  // The capture takes a numbered patch of the picture; the outline must follow the new pixels.
  Texels patch = Numbered(6, 4);
  for (int v = 0; v < 4; ++v)
    for (int u = 0; u < 6; ++u) kitcore::Picture()[(200 + v) * kPictureWidth + 100 + u] = patch.pixels[v * 6 + u];
  ASSERT_EQ(CaptureScreenToImage(100, 200, 106, 204, image), 0);
  EXPECT_GT(Check(patch, image, turn, 1), 0);
}

// A cell of a larger sheet: the texels of a row lie a whole sheet's width apart, and the cell
// starts inside the sheet.
TEST_F(RasterTurned, CellsOfASheetSampleTheirOwnTexels) {
  Texels own;
  int cell = SheetCell(own);
  for (const Turn& t : kTurns) Check(own, cell, t, 1);
}

// Unturned, a turned draw is the plain one, for every blend, with AVX2 where the processor has
// it and without: its rows go through the same blend in whole groups of eight, padded with clear
// samples that must leave their pixels exactly as they were, on the right or, at the picture's
// right edge, on the left.
TEST_F(RasterTurned, UnturnedRowsBlendLikeThePlainDraw) {
  std::mt19937 random(99);
  const int w = 37, h = 5;
  std::vector<std::uint32_t> texels(w * h);
  for (auto& t : texels) {
    t = random();
    if (random() % 4 == 0) t &= 0x00FFFFFFu;
  }
  std::vector<std::uint32_t> backdrop(kPictureWidth * kPictureHeight);
  for (auto& b : backdrop) b = random() | 0xFF000000u;
  int image = kitcore::AddImageFromPixels(texels.data(), w, h);
  const int modes[][2] = {{0, 0}, {1, 128}, {2, 200}, {10, 77}};
  const unsigned brights[][3] = {{255, 255, 255}, {255, 128, 0}};
  // Centres whose rows are whole (37 columns), or clipped to every count of columns past a group
  // of eight, at either edge.
  const int centres[][2] = {{60, 50},   {19, 2},    {-15, 100}, {-16, 100}, {-17, 100}, {-14, 100}, {-13, 100},
                            {-12, 100}, {-11, 100}, {-10, 100}, {301, 237}, {302, 120}, {303, 120}, {304, 120},
                            {305, 120}, {306, 120}, {307, 120}, {308, 120}, {309, 120}, {319, 120}, {320, 120}};
  std::vector<std::uint32_t> plain(backdrop.size());
  for (bool avx2 : {true, false})
    for (auto& m : modes)
      for (auto& bright : brights)
        for (int transparent : {0, 1})
          for (int mirror : {0, 1})
            for (auto& c : centres) {
              kitcore::UseAvx2WhereItExists(avx2);
              SetBlendMode(m[0], m[1]);
              SetDrawBrightness(static_cast<int>(bright[0]), static_cast<int>(bright[1]), static_cast<int>(bright[2]));
              std::copy(backdrop.begin(), backdrop.end(), kitcore::Picture());
              // At angle 0 and scale 1 the image starts at cx - ceil(w / 2), cy - ceil(h / 2).
              if (mirror)
                DrawImageMirrored(c[0] - 19, c[1] - 3, image, transparent);
              else
                DrawImage(c[0] - 19, c[1] - 3, image, transparent);
              std::copy(kitcore::Picture(), kitcore::Picture() + plain.size(), plain.begin());
              std::copy(backdrop.begin(), backdrop.end(), kitcore::Picture());
              DrawImageRotated(c[0], c[1], 1.0, 0.0, image, transparent, mirror);
              int wrong = 0;
              for (int i = 0; i < kPictureWidth * kPictureHeight; ++i)
                if (kitcore::Picture()[i] != plain[i] && wrong++ < 3)
                  ADD_FAILURE() << (avx2 ? "" : "without AVX2, ") << "mode " << m[0] << " bright " << bright[1]
                                << " transparent " << transparent << " mirror " << mirror << " centre " << c[0] << ","
                                << c[1] << ": pixel (" << i % kPictureWidth << ", " << i / kPictureWidth << ") is "
                                << std::hex << kitcore::Picture()[i] << ", plain " << plain[i];
            }
}

}  // namespace
