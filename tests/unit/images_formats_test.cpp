// The PNG and JPEG variants the decoders meet, from small committed fixtures and files written here.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/image_decode.h"
#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/draw.h"
#include "platform/log.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::TempWorkingDir;
using testing_support::WriteFileBytes;

std::string Fixture(const char* name) { return std::string(QUORVANE_SOURCE_DIR) + "/tests/fixtures/images/" + name; }

TEST(ImageFormats, EveryVariantDecodesWithItsSize) {
  kitcore::ReleaseAllImages();
  struct Case {
    const char* file;
    int width, height;
    bool alwaysOpaque;
    bool grey;
  } cases[] = {
      {"rgba8.png", 9, 7, false, false},         {"rgb16_interlaced.png", 9, 7, true, false},
      {"palette2_trns.png", 9, 7, false, false}, {"gray1.png", 17, 3, true, true},
      {"gray_alpha8.png", 5, 5, false, true},    {"baseline.jpg", 17, 9, true, false},
      {"progressive.jpg", 17, 9, true, false},   {"gray.jpg", 8, 8, true, true},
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
    if (c.alwaysOpaque)
      EXPECT_TRUE(opaque) << c.file;
    else
      EXPECT_FALSE(opaque) << c.file << " lost its alpha";
    EXPECT_EQ(grey, c.grey) << c.file;
  }
  kitcore::ReleaseAllImages();
}

// A 16x4 PNG written by libpng (which aborts should it fail), its samples spread over the range of
// their depth, with whatever chunks `describe` sets on it.
std::string WritePng(int colorType, int depth, const std::function<void(png_structp, png_infop)>& describe) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep data, png_size_t size) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), size);
      },
      nullptr);
  const int width = 16, height = 4;
  png_set_IHDR(png, info, width, height, depth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  describe(png, info);
  png_write_info(png, info);
  const int channels = png_get_channels(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(width) * channels * depth / 8);
  for (int y = 0; y < height; ++y) {
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<png_byte>(i * 37 + y * 101 + 11);
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// The picture as libpng's simplified reader gives it, reading the file as it is.
std::vector<std::uint32_t> LibpngPixels(const std::string& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  return pixels;
}

// Every chunk by which libpng decodes a picture to other pixels reaches it: the game draws what any
// program built on libpng shows. Each file decodes otherwise without its chunk, so each case shows
// a chunk that is kept from libpng.
TEST(ImageFormats, ThePngChunksThatChangePixelsReachTheDecoder) {
  const auto none = [](png_structp, png_infop) {};
  const auto significantBits = [](int bits) {
    return [bits](png_structp png, png_infop info) {
      png_color_8 sig{};
      sig.red = sig.green = sig.blue = sig.gray = sig.alpha = static_cast<png_byte>(bits);
      png_set_sBIT(png, info, &sig);
    };
  };
  struct Case {
    const char* name;
    int colorType, depth;
    std::function<void(png_structp, png_infop)> describe;
  } cases[] = {
      // 16-bit samples are linear light unless told otherwise; libpng reduces them to 8 bits by a
      // table whose precision the significant bits set.
      {"16-bit colour with 5 significant bits", PNG_COLOR_TYPE_RGB, 16, significantBits(5)},
      {"16-bit grey and alpha with 8 significant bits", PNG_COLOR_TYPE_GRAY_ALPHA, 16, significantBits(8)},
      {"16-bit colour and alpha with 10 significant bits", PNG_COLOR_TYPE_RGB_ALPHA, 16, significantBits(10)},
      {"16-bit colour in sRGB", PNG_COLOR_TYPE_RGB, 16,
       [](png_structp png, png_infop info) { png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL); }},
      {"8-bit colour of gamma 1.0", PNG_COLOR_TYPE_RGB, 8,
       [](png_structp png, png_infop info) { png_set_gAMA_fixed(png, info, PNG_FP_1); }},
      {"8-bit grey with a transparent level", PNG_COLOR_TYPE_GRAY, 8,
       [](png_structp png, png_infop info) {
         png_color_16 level{};
         level.gray = 11;
         png_set_tRNS(png, info, nullptr, 0, &level);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = WritePng(c.colorType, c.depth, c.describe);
    const std::vector<std::uint32_t> expected = LibpngPixels(file);
    ASSERT_EQ(expected.size(), 64u);
    ASSERT_NE(LibpngPixels(WritePng(c.colorType, c.depth, none)), expected) << "the chunk changes nothing";
    kitcore::DecodedImage image;
    std::string error;
    ASSERT_TRUE(kitcore::DecodePng(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), image, error))
        << error;
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 4);
    EXPECT_EQ(std::vector<std::uint32_t>(image.pixels.begin(), image.pixels.end()), expected);
  }
}

std::string Be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string PngChunk(const char* type, const std::string& body) {
  const std::string typed = type + body;
  return Be32(static_cast<std::uint32_t>(body.size())) + typed +
         Be32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size())));
}

// A PNG whose chunks are all whole but hold no image data is refused for what it lacks.
TEST(ImageFormats, APngWithoutImageDataIsRefusedForThat) {
  TempWorkingDir dir;
  OpenKitLog();
  kitcore::ReleaseAllImages();
  const std::string start = "\x89PNG\r\n\x1A\n" + PngChunk("IHDR", Be32(1) + Be32(1) + std::string{8, 0, 0, 0, 0});
  const struct {
    const char* file;
    std::string bytes;
  } cases[] = {
      {"header_only.png", start},
      {"header_and_end.png", start + PngChunk("IEND", "")},
      {"header_note_and_end.png", start + PngChunk("tEXt", std::string("Title\0none", 10)) + PngChunk("IEND", "")},
  };
  for (const auto& c : cases) {
    WriteFileBytes(c.file, c.bytes);
    EXPECT_EQ(LoadImageFile(c.file, 0), -1) << c.file;
  }
  CloseKitLog();
  const std::string log = ReadFileBytes("Log.txt");
  for (const auto& c : cases)
    EXPECT_NE(log.find("image: cannot load " + std::string(c.file) + " (no image data)\n"), std::string::npos) << log;
}

}  // namespace
