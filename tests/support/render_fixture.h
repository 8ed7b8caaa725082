// Drawing routines tested on the real rasteriser with plain one-colour images put into the asset
// tables, so a pixel's colour tells which image (or box) lies there and at what alpha.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "state/asset_tables.h"

namespace testing_support {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

// The picture's pixel at (x, y).
Rgb PixelAt(int x, int y);
// What the kit's alpha blend makes of colour c over d at alpha a (0..255), and its additive blend.
Rgb AlphaOver(Rgb c, Rgb d, int a);
Rgb AddOver(Rgb c, Rgb d, int a);

class RenderTest : public ::testing::Test {
 protected:
  // Keeps the asset tables and empties them (every image draws nothing until PutImage), resets
  // the camera and the draw state, and fills the picture with background.
  void SetUp() override;
  void TearDown() override;

  // Puts a new w x h image of one opaque colour into an asset record.
  static void PutImage(ImageRecord& record, int w, int h, Rgb colour);
  static void Fill(Rgb colour);
  // Pixels that are no longer the background colour.
  int ChangedPixels() const;

  Rgb background{40, 80, 120};

 private:
  ImageRecord system_[26];
  ImageRecord background_[14];
  ImageRecord projectile_[23];
  ImageRecord effect_[5];
};

}  // namespace testing_support
