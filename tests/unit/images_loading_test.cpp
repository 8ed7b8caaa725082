// Loading images and tile sheets from files, and what a bad file leaves behind.
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/images.h"
#include "platform/core/picture.h"
#include "platform/core/png_write.h"
#include "platform/draw.h"
#include "platform/log.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::TempWorkingDir;
using testing_support::WriteFileBytes;

std::uint32_t At(int x, int y) { return kitcore::Picture()[y * kPictureWidth + x]; }

// A w x h picture whose pixel (x, y) is (x, y, 5) at alpha a(x, y).
std::vector<std::uint32_t> Pattern(int w, int h, unsigned alpha = 255) {
  std::vector<std::uint32_t> pixels(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[y * w + x] = alpha << 24 | x << 16 | y << 8 | 5u;
  return pixels;
}

// A baseline JPEG of flat colour, made with libjpeg so no encoder is needed on the test machine.
void WriteJpeg(const std::string& path, int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  jpeg_stdio_dest(&info, f);
  info.image_width = w;
  info.image_height = h;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(w * 3);
  for (int x = 0; x < w; ++x) row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
  while (info.next_scanline < info.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(f);
}

class Images : public ::testing::Test {
 protected:
  void SetUp() override {
    kitcore::ReleaseAllImages();
    kitcore::ResetDrawState();
    kitcore::ClearPicture();
    OpenKitLog();
  }
  void TearDown() override {
    CloseKitLog();
    kitcore::ReleaseAllImages();
  }
  std::string Log() {
    CloseKitLog();
    std::string text = ReadFileBytes("Log.txt");
    OpenKitLog();
    return text;
  }
  TempWorkingDir dir;
};

TEST_F(Images, PngKeepsItsAlphaAndSize) {
  std::filesystem::create_directories("dat/sub");
  auto pixels = Pattern(7, 3, 128);
  pixels[0] = 0x00FFFFFFu;  // fully transparent
  ASSERT_TRUE(kitcore::WritePicturePng("dat/sub/a.png", pixels.data(), 7, 3));
  int image = LoadImageFile("dat/sub/a.png", 0);
  ASSERT_GE(image, 1);
  int w = 0, h = 0;
  EXPECT_EQ(GetImageSize(image, &w, &h), 0);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 3);
  DrawImage(0, 0, image, 0);
  EXPECT_EQ(At(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(At(6, 2), 0xFF060205u);
  // The same file by another case, as a data folder from a case-insensitive disk would name it.
  int again = LoadImageFile("DAT/Sub/A.PNG", 0);
  EXPECT_GE(again, 1);
  EXPECT_NE(again, image) << "each load is an image of its own";
}

TEST_F(Images, JpegIsOpaque) {
  WriteJpeg("photo.jpg", 16, 8, 250, 10, 10);
  int image = LoadImageFile("photo.jpg", 0);
  ASSERT_GE(image, 1);
  int w = 0, h = 0;
  GetImageSize(image, &w, &h);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 8);
  DrawImage(0, 0, image, 1);
  std::uint32_t p = At(15, 7);
  EXPECT_NEAR(static_cast<int>(p >> 16 & 0xFF), 250, 3);
  EXPECT_NEAR(static_cast<int>(p >> 8 & 0xFF), 10, 3);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 10, 3);
}

TEST_F(Images, BadFilesGiveMinusOneAndALogLine) {
  auto pixels = Pattern(20, 20);
  ASSERT_TRUE(kitcore::WritePicturePng("whole.png", pixels.data(), 20, 20));
  std::string png = ReadFileBytes("whole.png");
  WriteFileBytes("truncated.png", png.substr(0, png.size() / 2));
  WriteFileBytes("text.png", "this is not an image\n");
  WriteJpeg("whole.jpg", 32, 32, 1, 2, 3);
  std::string jpeg = ReadFileBytes("whole.jpg");
  WriteFileBytes("headeronly.jpg", jpeg.substr(0, 20));
  WriteFileBytes("empty.png", "");
  for (const char* name : {"missing.png", "truncated.png", "text.png", "headeronly.jpg", "empty.png"}) {
    EXPECT_EQ(LoadImageFile(name, 0), -1) << name;
    EXPECT_NE(Log().find(name), std::string::npos) << "no log line for " << name;
  }
  EXPECT_EQ(LoadImageFile(nullptr, 0), -1);
  // A failure uses up no handle: the next good image is still handle 1.
  EXPECT_EQ(LoadImageFile("whole.png", 0), 1);
}

TEST_F(Images, TileSheetCellsAreSubImagesRowByRow) {
  auto pixels = Pattern(256, 256);
  ASSERT_TRUE(kitcore::WritePicturePng("sheet.png", pixels.data(), 256, 256));
  int handles[256] = {};
  ASSERT_EQ(LoadTileSheet("sheet.png", 256, 16, 16, 16, 16, handles, 0), 0);
  for (int n : {0, 1, 15, 16, 17, 255}) {
    ASSERT_GE(handles[n], 1) << n;
    int w = 0, h = 0;
    GetImageSize(handles[n], &w, &h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    kitcore::ClearPicture();
    DrawImage(100, 50, handles[n], 0);
    // Cell n's top-left pixel is sheet pixel (16 * (n % 16), 16 * (n / 16)), its last (+15, +15).
    unsigned x = 16 * (n % 16), y = 16 * (n / 16);
    EXPECT_EQ(At(100, 50), 0xFF000005u | x << 16 | y << 8) << n;
    EXPECT_EQ(At(115, 65), 0xFF000005u | (x + 15) << 16 | (y + 15) << 8) << n;
    EXPECT_EQ(At(116, 50), 0xFF000000u) << n;
  }
}

TEST_F(Images, SmallTileSheetGivesWholeCellsAndZeroForTheRest) {
  auto pixels = Pattern(40, 20);
  ASSERT_TRUE(kitcore::WritePicturePng("small.png", pixels.data(), 40, 20));
  int handles[256];
  std::fill(std::begin(handles), std::end(handles), 12345);
  ASSERT_EQ(LoadTileSheet("small.png", 256, 16, 16, 16, 16, handles, 0), 0);
  // Only cells 0 and 1 fit whole in 40x20; the third column and the second row are cut off.
  EXPECT_GE(handles[0], 1);
  EXPECT_GE(handles[1], 1);
  for (int n = 2; n < 256; ++n) ASSERT_EQ(handles[n], 0) << n;
  EXPECT_EQ(DrawImage(0, 0, handles[2], 0), -1);
  DrawImage(0, 0, handles[1], 0);
  EXPECT_EQ(At(0, 0), 0xFF100005u);
  // More cells asked for than the grid has rows: the cells past the last row are empty too.
  int few[5] = {7, 7, 7, 7, 7};
  ASSERT_EQ(LoadTileSheet("small.png", 5, 2, 1, 8, 8, few, 0), 0);
  EXPECT_GE(few[0], 1);
  EXPECT_GE(few[1], 1);
  EXPECT_EQ(few[2], 0);
  EXPECT_EQ(few[4], 0);
}

TEST_F(Images, FailedTileSheetLeavesTheHandlesAlone) {
  int handles[256];
  std::fill(std::begin(handles), std::end(handles), 0);
  EXPECT_EQ(LoadTileSheet("dat/map_stage9.png", 256, 16, 16, 16, 16, handles, 0), -1);
  for (int h : handles) ASSERT_EQ(h, 0);
  EXPECT_NE(Log().find("dat/map_stage9.png"), std::string::npos);
  auto pixels = Pattern(32, 32);
  ASSERT_TRUE(kitcore::WritePicturePng("ok.png", pixels.data(), 32, 32));
  EXPECT_EQ(LoadTileSheet("ok.png", 4, 2, 2, 0, 16, handles, 0), -1);
  EXPECT_EQ(LoadTileSheet("ok.png", 4, 2, 2, 16, 16, nullptr, 0), -1);
  for (int h : handles) ASSERT_EQ(h, 0);
}

}  // namespace
