// The rasteriser's pixel rules, one small case per rule, on synthetic images.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/core/picture.h"
#include "platform/draw.h"

namespace {

constexpr std::uint32_t kDestination = 0xFF285078;  // (40, 80, 120)
constexpr std::uint32_t kSource = 0x00C86432;       // (200, 100, 50) without its alpha

// Alpha sits in bits 24..31, then red, green and blue, the layout both the picture and images use.
std::uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b) { return a << 24 | r << 16 | g << 8 | b; }
std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return Argb(255, r, g, b); }
// The picture is stored row by row, kPictureWidth pixels to a row.
std::uint32_t At(int x, int y) { return kitcore::Picture()[y * kPictureWidth + x]; }

void FillPicture(std::uint32_t colour) {
  std::fill(kitcore::Picture(), kitcore::Picture() + kPictureWidth * kPictureHeight, colour);
}

// Each test starts with no images, the default draw state and a picture filled with kDestination,
// so any pixel a draw leaves alone compares equal to it.
class Raster : public ::testing::Test {
 protected:
  void SetUp() override {
    kitcore::ReleaseAllImages();
    kitcore::ResetDrawState();
    FillPicture(kDestination);
  }
  void TearDown() override {
    kitcore::ReleaseAllImages();
    kitcore::ResetDrawState();
  }
  // A w x h image whose texel (u, v) is opaque and unique: (u, v, 7).
  static int Numbered(int w, int h) {
    std::vector<std::uint32_t> pixels(w * h);
    for (int v = 0; v < h; ++v)
      for (int u = 0; u < w; ++u) pixels[v * w + u] = Texel(u, v);
    return kitcore::AddImageFromPixels(pixels.data(), w, h);
  }
  // Red carries u and green v, so every texel of an image up to 256 by 256 is distinct; alpha 255
  // keeps each one non-zero, so ExpectPicture's 0 can stand for untouched.
  static std::uint32_t Texel(int u, int v) { return Rgb(static_cast<unsigned>(u), static_cast<unsigned>(v), 7); }
  static int OnePixel(std::uint32_t pixel) { return kitcore::AddImageFromPixels(&pixel, 1, 1); }
  // Every picture pixel is either expected(x, y) or, where that gives 0, the untouched destination.
  template <typename F>
  static void ExpectPicture(F expected, const std::string& what) {
    // Every wrong pixel counts, but only the first five are reported, so a broken draw does not
    // flood the output.
    int wrong = 0;
    for (int y = 0; y < kPictureHeight; ++y)
      for (int x = 0; x < kPictureWidth; ++x) {
        std::uint32_t want = expected(x, y);
        if (want == 0) want = kDestination;
        if (At(x, y) != want && wrong++ < 5)
          ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex << At(x, y) << ", expected "
                        << want;
      }
  }
};

// Expected values follow the rules in draw.h, worked out by hand:
// a = round(param * alpha / 255); out = round((c * a + d * (255 - a)) / 255); additive adds round(c * a / 255).
struct BlendCase {
  const char* rule;
  int mode, param;
  // Brightness per channel, passed to SetDrawBrightness.
  int br, bg, bb;
  // Shifted into the top byte of the alpha-less source.
  unsigned texelAlpha;
  // Passed to DrawImage; 0 draws the texel opaque whatever its alpha.
  int transparent;
  std::uint32_t expected;
};

TEST_F(Raster, BlendRulesOnOnePixel) {
  // Worked example for mode 1, param 128 on an opaque texel: a = round(128 * 255 / 255) = 128; red
  // = round((200 * 128 + 40 * 127) / 255) = round(120.3) = 120, green = round(22960 / 255) = 90,
  // blue = round(21640 / 255) = 85. For mode 2 at alpha 128, red adds round(200 * 128 / 255) = 100
  // to 40, giving 140.
  const BlendCase cases[] = {
      {"mode 0, transparent, alpha 0 stays unseen", 0, 0, 255, 255, 255, 0, 1, kDestination},
      {"mode 0, opaque draw ignores the alpha channel", 0, 0, 255, 255, 255, 0, 0, Rgb(200, 100, 50)},
      {"mode 0, partial alpha is blended", 0, 0, 255, 255, 255, 128, 1, Rgb(120, 90, 85)},
      {"mode 0 ignores its parameter", 0, 3, 255, 255, 255, 255, 1, Rgb(200, 100, 50)},
      {"mode 1, param 128 on an opaque pixel", 1, 128, 255, 255, 255, 255, 1, Rgb(120, 90, 85)},
      {"mode 1, param 128 times alpha 128", 1, 128, 255, 255, 255, 128, 1, Rgb(80, 85, 102)},
      {"mode 1, opaque draw uses the parameter only", 1, 128, 255, 255, 255, 0, 0, Rgb(120, 90, 85)},
      {"mode 1, param above 255 acts as 255", 1, 300, 255, 255, 255, 255, 1, Rgb(200, 100, 50)},
      {"mode 1, param below 0 draws nothing", 1, -5, 255, 255, 255, 255, 1, kDestination},
      {"mode 2 adds colour times alpha", 2, 255, 255, 255, 255, 128, 1, Rgb(140, 130, 145)},
      {"mode 2 saturates at 255", 2, 255, 255, 255, 255, 255, 1, Rgb(240, 180, 170)},
      {"mode 10 inverts the source", 10, 255, 255, 255, 255, 255, 1, Rgb(55, 155, 205)},
      {"mode 10 at param 200", 10, 200, 255, 255, 255, 255, 1, Rgb(52, 139, 187)},
      {"mode 10 inverts before the brightness", 10, 255, 128, 255, 0, 255, 1, Rgb(28, 155, 0)},
      {"brightness multiplies each channel", 0, 0, 255, 128, 128, 255, 1, Rgb(200, 50, 25)},
      {"brightness is clamped to 0..255", 0, 0, 300, -5, 128, 255, 1, Rgb(200, 0, 25)},
      {"brightness, param and alpha together", 1, 100, 255, 128, 128, 77, 1, Rgb(59, 76, 109)},
  };
  for (const BlendCase& c : cases) {
    // SetUp runs again for each case, so the previous case's image, mode and brightness do not
    // carry over.
    SetUp();
    int image = OnePixel(kSource | c.texelAlpha << 24);
    SetBlendMode(c.mode, c.param);
    SetDrawBrightness(c.br, c.bg, c.bb);
    DrawImage(5, 6, image, c.transparent);
    EXPECT_EQ(At(5, 6), c.expected) << c.rule;
    // The neighbour staying untouched shows a 1 x 1 image covers exactly one pixel.
    EXPECT_EQ(At(6, 6), kDestination) << c.rule;
  }
}

TEST_F(Raster, BoxesPointsAndTextColoursFollowTheSameRules) {
  SetBlendMode(1, 128);
  DrawRectangle(0, 0, 2, 1, Rgb(200, 100, 50), 1);
  DrawPoint(3, 0, Rgb(200, 100, 50));
  // The same result as the mode-1 image case shows rectangles and points blend by the image rules.
  EXPECT_EQ(At(0, 0), Rgb(120, 90, 85));
  EXPECT_EQ(At(1, 0), Rgb(120, 90, 85));
  EXPECT_EQ(At(3, 0), Rgb(120, 90, 85));
  SetBlendMode(10, 255);
  SetDrawBrightness(128, 255, 0);
  // GetColorValue gives an opaque colour, so this matches the image case with mode 10 and
  // brightness 128, 255, 0.
  DrawPoint(4, 0, GetColorValue(200, 100, 50));
  EXPECT_EQ(At(4, 0), Rgb(28, 155, 0));
}

TEST_F(Raster, ModeAndColourValues) {
  EXPECT_EQ(GetColorValue(1, 2, 3), 0xFF010203u);
  // Each channel is clamped to 0..255 and alpha is set to 255.
  EXPECT_EQ(GetColorValue(-4, 300, 255), 0xFF00FFFFu);
  // An unknown mode leaves the previous one in force.
  SetBlendMode(1, 128);
  // -1 reports the unknown mode; the point below proves mode 1 at 128 is still in force.
  EXPECT_EQ(SetBlendMode(3, 255), -1);
  DrawPoint(0, 0, Rgb(200, 100, 50));
  EXPECT_EQ(At(0, 0), Rgb(120, 90, 85));
}

TEST_F(Raster, DrawImageClipsAtEveryBorder) {
  struct Case {
    int x, y;
  } cases[] = {{-2, 5},  {318, 5}, {5, -2},  {5, 238},           {-2, -3},           {317, 237},      {-4, 5},
               {320, 5}, {5, -4},  {5, 240}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MAX - 2, 0}};
  for (const Case& c : cases) {
    SetUp();
    int image = Numbered(4, 4);
    // DrawImage returns 0 even when nothing of the image is visible.
    EXPECT_EQ(DrawImage(c.x, c.y, image, 0), 0);
    ExpectPicture(
        [&](int x, int y) -> std::uint32_t {
          // long long keeps x - c.x from overflowing int when c.x is INT_MIN or INT_MAX.
          long long u = static_cast<long long>(x) - c.x, v = static_cast<long long>(y) - c.y;
          return u >= 0 && u < 4 && v >= 0 && v < 4 ? Texel(static_cast<int>(u), static_cast<int>(v)) : 0;
        },
        "image at " + std::to_string(c.x) + ", " + std::to_string(c.y));
  }
}

TEST_F(Raster, MirroredFlipsWithinTheSameRectangle) {
  int image = Numbered(5, 3);
  DrawImageMirrored(-1, 10, image, 1);
  ExpectPicture(
      [&](int x, int y) -> std::uint32_t {
        int i = x + 1, v = y - 10;
        // Drawn column i shows texel 4 - i; with x = -1, column 0 (texel 4) falls off the left
        // edge.
        return i >= 0 && i < 5 && v >= 0 && v < 3 ? Texel(4 - i, v) : 0;
      },
      "mirrored");
}

TEST_F(Raster, StretchDoublesAndMirrorsReversedCorners) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
    bool flipX, flipY;
  } cases[] = {
      {"doubled", 10, 20, 14, 24, false, false},
      {"reversed x mirrors", 14, 20, 10, 24, true, false},
      {"reversed y flips", 10, 24, 14, 20, false, true},
      {"both reversed", 14, 24, 10, 20, true, true},
  };
  for (const Case& c : cases) {
    SetUp();
    DrawImageStretched(c.x1, c.y1, c.x2, c.y2, Numbered(2, 2), 0);
    ExpectPicture(
        [&](int x, int y) -> std::uint32_t {
          if (x < 10 || x >= 14 || y < 20 || y >= 24) return 0;
          // Each texel covers a 2 x 2 block; reversed corners keep the same rectangle but read
          // texels from the other end.
          int u = (x - 10) / 2, v = (y - 20) / 2;
          return Texel(c.flipX ? 1 - u : u, c.flipY ? 1 - v : v);
        },
        c.what);
  }
}

TEST_F(Raster, StretchEdgeCases) {
  int image = Numbered(3, 2);
  // Height 0 (a spike wave at its start) and width 0 draw nothing.
  DrawImageStretched(10, 20, 40, 20, image, 0);
  DrawImageStretched(10, 20, 10, 40, image, 0);
  ExpectPicture([](int, int) { return 0u; }, "empty stretch");
  // Shrinking 3x2 into 2x1 samples at the pixel centres: u = floor((x + 0.5) * 3 / 2),
  // v = floor(0.5 * 2 / 1).
  DrawImageStretched(0, 0, 2, 1, image, 0);
  // For x = 0, u = floor(0.5 * 1.5) = 0; for x = 1, u = floor(1.5 * 1.5) = 2; v = floor(0.5 * 2) =
  // 1 for the single row.
  EXPECT_EQ(At(0, 0), Texel(0, 1));
  EXPECT_EQ(At(1, 0), Texel(2, 1));
  // Extreme corners clip without overflow; the visible part samples the middle of the image.
  SetUp();
  DrawImageStretched(INT_MIN, INT_MIN, INT_MAX, INT_MAX, Numbered(2, 2), 0);
  // Pixel 0 lies 2^31 + 0.5 into a span of 2^32 - 1, just past half, so u = floor(2 * that
  // fraction) = 1, and the same holds for v.
  EXPECT_EQ(At(0, 0), Texel(1, 1));
  EXPECT_EQ(At(319, 239), Texel(1, 1));
}

TEST_F(Raster, RotatedQuarterTurnIsClockwise) {
  // Turned clockwise, texel (u, v) of a 4x2 image centred on (20, 20) lands on (20 - v, 18 + u):
  // the top row becomes the right column.
  DrawImageRotated(20, 20, 1.0, M_PI / 2, Numbered(4, 2), 0, 0);
  ExpectPicture(
      [&](int x, int y) -> std::uint32_t {
        // The inverse of the stated mapping: x = 20 - v gives v and y = 18 + u gives u.
        int v = 20 - x, u = y - 18;
        return u >= 0 && u < 4 && v >= 0 && v < 2 ? Texel(u, v) : 0;
      },
      "quarter turn");
}

TEST_F(Raster, RotatedPlacementScaleMirrorAndOddSizes) {
  // At angle 0 and scale 1 an odd-sized image starts at cx - ceil(w / 2).
  DrawImageRotated(10, 10, 1.0, 0.0, Numbered(3, 3), 0, 0);
  ExpectPicture(
      [&](int x, int y) -> std::uint32_t { return x >= 8 && x < 11 && y >= 8 && y < 11 ? Texel(x - 8, y - 8) : 0; },
      "odd size");
  SetUp();
  // The last argument 1 mirrors; scale 2 makes the 2 x 2 image a 4 x 4 block starting at 10 - 2 =
  // 8.
  DrawImageRotated(10, 10, 2.0, 0.0, Numbered(2, 2), 0, 1);
  ExpectPicture(
      [&](int x, int y) -> std::uint32_t {
        return x >= 8 && x < 12 && y >= 8 && y < 12 ? Texel(1 - (x - 8) / 2, (y - 8) / 2) : 0;
      },
      "scale 2, mirrored");
  SetUp();
  // Half a turn equals a mirror and a flip.
  DrawImageRotated(10, 10, 1.0, M_PI, Numbered(4, 2), 0, 0);
  ExpectPicture(
      [&](int x, int y) -> std::uint32_t {
        // The 4 x 2 image covers columns 8..11 and rows 9..10, read from the opposite corner.
        return x >= 8 && x < 12 && y >= 9 && y < 11 ? Texel(3 - (x - 8), 1 - (y - 9)) : 0;
      },
      "half turn");
}

TEST_F(Raster, RotatedDegenerateArgumentsDrawNothing) {
  int image = Numbered(4, 4);
  const double inf = INFINITY, nan = NAN;
  // Scale zero, negative, NaN, infinite or tiny, and a NaN or infinite angle, must each return 0
  // and leave the picture alone.
  const double scales[] = {0.0, -1.0, nan, inf, 1.0, 1.0, 1e-300};
  const double angles[] = {0.0, 0.0, 0.0, 0.0, nan, inf, 0.0};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(DrawImageRotated(100, 100, scales[i], angles[i], image, 0, 0), 0);
  ExpectPicture([](int, int) { return 0u; }, "degenerate rotation");
  // Far away: clipped, without overflow.
  DrawImageRotated(5400, -5400, 3.0, 7.0, image, 0, 0);
  DrawImageRotated(INT_MIN, INT_MAX, 1e9, 1e9, image, 0, 0);
  ExpectPicture([](int, int) { return 0u; }, "far away");
  // So huge that the screen sees only the middle texel.
  DrawImageRotated(INT_MIN, INT_MAX, 1e300, 0.0, image, 0, 0);
  ExpectPicture([](int, int) { return Texel(2, 2); }, "huge");
}

TEST_F(Raster, RectangleEdgesCornersAndClipping) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
    int left, top, right, bottom;  // the covered box, right and bottom excluded
  } cases[] = {
      {"right and bottom excluded", 2, 3, 5, 7, 2, 3, 5, 7},
      {"corners reversed", 5, 7, 2, 3, 2, 3, 5, 7},
      {"mixed corners", 5, 3, 2, 7, 2, 3, 5, 7},
      {"empty", 4, 4, 4, 9, 0, 0, 0, 0},
      {"360 wide", -20, 10, 340, 12, 0, 10, 320, 12},
      {"huge", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 320, 240},
      {"off every side", -10, -10, 0, 0, 0, 0, 0, 0},
      {"past the far edges", 320, 240, 400, 300, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    DrawRectangle(c.x1, c.y1, c.x2, c.y2, Rgb(1, 2, 3), 1);
    ExpectPicture(
        [&](int x, int y) -> std::uint32_t {
          return x >= c.left && x < c.right && y >= c.top && y < c.bottom ? Rgb(1, 2, 3) : 0;
        },
        c.what);
  }
  SetUp();
  // A last argument of 0 draws a one-pixel outline: columns 2 and 5, rows 3 and 6.
  DrawRectangle(2, 3, 6, 7, Rgb(1, 2, 3), 0);
  ExpectPicture(
      [&](int x, int y) -> std::uint32_t {
        bool inside = x >= 2 && x < 6 && y >= 3 && y < 7;
        bool edge = x == 2 || x == 5 || y == 3 || y == 6;
        return inside && edge ? Rgb(1, 2, 3) : 0;
      },
      "outline");
}

TEST_F(Raster, PointsOutsideThePictureAreDropped) {
  const int points[][2] = {{-1, 0}, {0, -1}, {320, 0}, {0, 240}, {INT_MIN, INT_MAX}};
  for (auto& p : points) DrawPoint(p[0], p[1], Rgb(9, 9, 9));
  DrawPoint(319, 239, Rgb(9, 9, 9));
  // Of all the points, only (319, 239) lies on the picture, so it is the only one drawn.
  ExpectPicture([](int x, int y) { return x == 319 && y == 239 ? Rgb(9, 9, 9) : 0u; }, "points");
}

TEST_F(Raster, InvalidHandlesDrawNothing) {
  // Handle 2 is invalid because no image exists yet; the first image added afterwards gets handle
  // 1.
  for (int handle : {0, -1, 2, 1000000, INT_MIN}) {
    EXPECT_EQ(DrawImage(0, 0, handle, 0), -1);
    EXPECT_EQ(DrawImageMirrored(0, 0, handle, 0), -1);
    EXPECT_EQ(DrawImageStretched(0, 0, 9, 9, handle, 0), -1);
    EXPECT_EQ(DrawImageRotated(5, 5, 1.0, 0.0, handle, 0, 0), -1);
    // Preloading 77 shows that a failed size query leaves both outputs as they were.
    int w = 77, h = 77;
    EXPECT_EQ(GetImageSize(handle, &w, &h), -1);
    EXPECT_EQ(w, 77);
    EXPECT_EQ(h, 77);
  }
  EXPECT_EQ(Numbered(1, 1), 1) << "handles start at 1";
  ExpectPicture([](int, int) { return 0u; }, "invalid handles");
}

TEST_F(Raster, OffscreenImageAndCapture) {
  int image = MakeOffscreenImage(320, 240, 0);
  ASSERT_GE(image, 1);
  int w = 0, h = 0;
  EXPECT_EQ(GetImageSize(image, &w, &h), 0);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  // Never captured: transparent zeros, nothing seen.
  DrawImage(0, 0, image, 1);
  ExpectPicture([](int, int) { return 0u; }, "uncaptured");

  int small = MakeOffscreenImage(4, 2, 0);
  struct Refused {
    int x1, y1, x2, y2, image;
  } refused[] = {{0, 0, 4, 2, -1},        {0, 0, 4, 2, 0},     {-1, 0, 3, 2, small}, {0, -1, 4, 1, small},
                 {4, 0, 4, 2, small},     {0, 2, 4, 2, small}, {5, 0, 1, 2, small},  {317, 0, 321, 2, small},
                 {0, 239, 4, 241, small}, {0, 0, 5, 2, small}, {0, 0, 4, 3, small}};
  for (const Refused& r : refused)
    EXPECT_EQ(CaptureScreenToImage(r.x1, r.y1, r.x2, r.y2, r.image), -1)
        << r.x1 << "," << r.y1 << "," << r.x2 << "," << r.y2;

  // A capture takes the pixels one to one and makes them opaque, even where the picture's alpha is not.
  kitcore::Picture()[1 * kPictureWidth + 11] = Argb(0, 1, 2, 3);
  EXPECT_EQ(CaptureScreenToImage(10, 0, 14, 2, small), 0);
  FillPicture(Rgb(0, 0, 0));
  DrawImage(100, 100, small, 1);
  EXPECT_EQ(At(101, 101), Rgb(1, 2, 3));
  // The other captured pixels were kDestination, so they reappear over the black fill.
  EXPECT_EQ(At(100, 100), kDestination);
  EXPECT_EQ(At(103, 101), kDestination);
  // A zero or negative size yields -1 instead of a handle.
  EXPECT_EQ(MakeOffscreenImage(0, 240, 0), -1);
  EXPECT_EQ(MakeOffscreenImage(320, -1, 0), -1);
}

// Texels out as they are, and in over another image's: the draws then see the new texels, clear
// ones included, and a cell of a sheet is read and written within its own rectangle.
TEST_F(Raster, ImagePixelsOutAndIn) {
  const int numbered = Numbered(3, 2);
  std::vector<std::uint32_t> out(6);
  ASSERT_EQ(GetImagePixels(numbered, out.data()), 0);
  EXPECT_EQ(out,
            (std::vector<std::uint32_t>{Texel(0, 0), Texel(1, 0), Texel(2, 0), Texel(0, 1), Texel(1, 1), Texel(2, 1)}));

  // An opaque first row made clear, a clear texel made opaque in the second.
  const std::uint32_t kRed = Rgb(255, 0, 0);
  const int target = MakeOffscreenImage(3, 2, 0);
  // The capture fills target with opaque kDestination texels, so the zeros written next show clear
  // texels replacing opaque ones.
  ASSERT_EQ(CaptureScreenToImage(0, 0, 3, 2, target), 0);
  const std::vector<std::uint32_t> in = {0, 0, 0, 0, kRed, 0};
  ASSERT_EQ(SetImagePixels(target, in.data()), 0);
  ASSERT_EQ(GetImagePixels(target, out.data()), 0);
  EXPECT_EQ(out, in);
  FillPicture(kDestination);
  DrawImage(10, 20, target, 1);
  // Drawn with transparency, the zero texels leave the destination, and only the red texel (1, 1)
  // appears, at (11, 21).
  ExpectPicture([&](int x, int y) { return x == 11 && y == 21 ? kRed : 0u; }, "the texels written");

  // Two cells side by side on one store.
  auto store = std::make_shared<kitcore::PixelStore>();
  store->width = 4;
  store->height = 1;
  store->pixels = {Texel(0, 0), Texel(1, 0), Texel(2, 0), Texel(3, 0)};
  // Two images over one shared store: the left over columns 0..1, the right over columns 2..3.
  const int left = kitcore::AddImage(store, 0, 0, 2, 1), right = kitcore::AddImage(store, 2, 0, 2, 1);
  ASSERT_EQ(GetImagePixels(right, out.data()), 0);
  EXPECT_EQ(out[0], Texel(2, 0));
  EXPECT_EQ(out[1], Texel(3, 0));
  ASSERT_EQ(SetImagePixels(right, in.data()), 0);
  // Writing the right cell changes only store columns 2..3, which take in's first two values, both
  // 0.
  EXPECT_EQ(store->pixels, (std::vector<std::uint32_t>{Texel(0, 0), Texel(1, 0), 0, 0}));
  ASSERT_EQ(GetImagePixels(left, out.data()), 0);
  // The left cell still reads its own texels after the right one was written.
  EXPECT_EQ(out[1], Texel(1, 0));

  // Handles -1, 0 and 999 name no image, so reads and writes both fail with -1.
  for (int bad : {-1, 0, 999}) {
    EXPECT_EQ(GetImagePixels(bad, out.data()), -1) << bad;
    EXPECT_EQ(SetImagePixels(bad, in.data()), -1) << bad;
  }
}

}  // namespace
