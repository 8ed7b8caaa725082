/*
 * Lets tests draw through the real rasteriser onto known images. SetUp saves the four asset tables
 * and empties them, a test fills records with one-colour images through PutImage, and TearDown
 * puts the saved tables back; both reset the draw state. PixelAt reads the picture as RGB, and
 * AlphaOver and AddOver give the colour a blend should leave, for tests to compare against.
 */
#include "tests/support/render_fixture.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/core/picture.h"
#include "platform/draw.h"
#include "state/camera.h"

namespace testing_support {

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb PixelAt(int x, int y) {
  // Pixels are 0xAARRGGBB words in rows of kPictureWidth, and the alpha byte is dropped here.
  const std::uint32_t p = kitcore::Picture()[y * kPictureWidth + x];
  return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
}

Rgb AlphaOver(Rgb c, Rgb d, int a) {
  a = std::clamp(a, 0, 255);
  // Rounds to the nearest value: red 200 over 0 at alpha 128 gives 200 * 128 / 255 = 100.39, so
  // 100.
  auto mix = [a](int s, int t) { return static_cast<int>(std::lround((s * a + t * (255 - a)) / 255.0)); };
  return {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b)};
}

Rgb AddOver(Rgb c, Rgb d, int a) {
  a = std::clamp(a, 0, 255);
  // The source is scaled by alpha and added to the destination, then capped: 200 at alpha 128 over
  // 180 gives 180 + 100 = 280, so 255.
  auto add = [a](int s, int t) { return std::min(255, t + static_cast<int>(std::lround(s * a / 255.0))); };
  return {add(c.r, d.r), add(c.g, d.g), add(c.b, d.b)};
}

void RenderTest::SetUp() {
  std::copy(std::begin(systemImages), std::end(systemImages), system_);
  std::copy(std::begin(backgroundImages), std::end(backgroundImages), background_);
  std::copy(std::begin(projectileImages), std::end(projectileImages), projectile_);
  std::copy(std::begin(effectImages), std::end(effectImages), effect_);
  // The saved copy is taken first, so TearDown can restore these records after each one is set to
  // {-1, 0, 0}.
  for (ImageRecord& r : systemImages) r = {-1, 0, 0};
  for (ImageRecord& r : backgroundImages) r = {-1, 0, 0};
  for (ImageRecord& r : projectileImages) r = {-1, 0, 0};
  for (ImageRecord& r : effectImages) r = {-1, 0, 0};
  kitcore::ResetDrawState();
  cameraX = cameraY = 0;
  Fill(background);
}

void RenderTest::TearDown() {
  // Restoring the tables lets later tests and fixtures see the loaded assets again.
  std::copy(std::begin(system_), std::end(system_), systemImages);
  std::copy(std::begin(background_), std::end(background_), backgroundImages);
  std::copy(std::begin(projectile_), std::end(projectile_), projectileImages);
  std::copy(std::begin(effect_), std::end(effect_), effectImages);
  kitcore::ResetDrawState();
}

void RenderTest::PutImage(ImageRecord& record, int w, int h, Rgb colour) {
  // The alpha byte is always 0xFF, so these images are fully opaque.
  const std::uint32_t argb = 0xFF000000u | static_cast<std::uint32_t>(colour.r) << 16 |
                             static_cast<std::uint32_t>(colour.g) << 8 | static_cast<std::uint32_t>(colour.b);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, argb);
  record = {kitcore::AddImageFromPixels(pixels.data(), w, h), w, h};
}

void RenderTest::Fill(Rgb colour) {
  std::fill(kitcore::Picture(), kitcore::Picture() + kPictureWidth * kPictureHeight,
            0xFF000000u | static_cast<std::uint32_t>(colour.r) << 16 | static_cast<std::uint32_t>(colour.g) << 8 |
                static_cast<std::uint32_t>(colour.b));
}

int RenderTest::ChangedPixels() const {
  int n = 0;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) n += !(PixelAt(x, y) == background);
  return n;
}

}  // namespace testing_support
