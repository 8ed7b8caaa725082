// The PNG and JPEG variants the decoders meet, from small committed fixtures.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/draw.h"

namespace {

std::string Fixture(const char* name) {
  return std::string(QUORVANE_SOURCE_DIR) + "/tests/fixtures/images/" + name;
}

TEST(ImageFormats, EveryVariantDecodesWithItsSize) {
  kitcore::ReleaseAllImages();
  struct Case {
    const char* file;
    int width, height;
    bool alwaysOpaque;
    bool grey;
  } cases[] = {
      {"rgba8.png", 9, 7, false, false},          {"rgb16_interlaced.png", 9, 7, true, false},
      {"palette2_trns.png", 9, 7, false, false},  {"gray1.png", 17, 3, true, true},
      {"gray_alpha8.png", 5, 5, false, true},     {"baseline.jpg", 17, 9, true, false},
      {"progressive.jpg", 17, 9, true, false},    {"gray.jpg", 8, 8, true, true},
  };
  for (const Case& c : cases) {
    int image = LoadImageFile(Fixture(c.file).c_str(), 0);
    ASSERT_GE(image, 1) << c.file;
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(image, &w, &h), 0);
    EXPECT_EQ(w, c.width) << c.file;
    EXPECT_EQ(h, c.height) << c.file;
    const kitcore::ImageView* view = kitcore::FindImage(image);
    bool opaque = true, grey = true;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint32_t p = view->Row(y)[x];
        unsigned r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        opaque = opaque && (p >> 24) == 0xFF;
        grey = grey && r == g && g == b;
      }
    if (c.alwaysOpaque) EXPECT_TRUE(opaque) << c.file;
    else EXPECT_FALSE(opaque) << c.file << " lost its alpha";
    EXPECT_EQ(grey, c.grey) << c.file;
  }
  kitcore::ReleaseAllImages();
}

}  // namespace
