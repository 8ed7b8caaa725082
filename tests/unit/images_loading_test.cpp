// Loading images and tile sheets from files, and what a bad file leaves behind.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/core/picture.h"
#include "platform/core/png_write.h"
#include "platform/draw.h"
#include "platform/log.h"
#include "tests/support/capped_child.h"
#include "tests/support/file_probes.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::BytesRead;
using testing_support::PeakGrowth;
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

// How a JPEG's scans are laid out: one scan of every component, progressive, or one sequential
// scan for each component.
enum class Scans { Baseline, Progressive, Apart };

// A JPEG of flat colour (4:2:0), made with libjpeg so no encoder is needed on the test machine.
void WriteJpeg(const std::string& path, int w, int h, unsigned char r, unsigned char g, unsigned char b,
               Scans scans = Scans::Baseline) {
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
  jpeg_scan_info apart[3];
  if (scans == Scans::Progressive) jpeg_simple_progression(&info);
  if (scans == Scans::Apart) {
    for (int c = 0; c < 3; ++c) apart[c] = jpeg_scan_info{1, {c}, 0, 63, 0, 0};
    info.scan_info = apart;
    info.num_scans = 3;
  }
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

std::string Be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

const std::string kPngSignature = "\x89PNG\r\n\x1A\n";

std::string PngChunk(const char* type, const std::string& body) {
  const std::string typed = type + body;
  return Be32(static_cast<std::uint32_t>(body.size())) + typed +
         Be32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size())));
}

std::string Deflated(const std::string& bytes) {
  uLongf packedSize = compressBound(bytes.size());
  std::string packed(packedSize, '\0');
  const int result = compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                               reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 9);
  EXPECT_EQ(result, Z_OK);
  packed.resize(packedSize);
  return packed;
}

// A w x h PNG of one-bit grey, all black: a few kilobytes on disk, w * h * 4 bytes once decoded.
void WriteBlankPng(const std::string& path, std::uint32_t w, std::uint32_t h) {
  const std::string rows((1 + (w + 7) / 8) * std::size_t{h}, '\0');           // each row: filter 0, then its bits
  const std::string header = Be32(w) + Be32(h) + std::string{1, 0, 0, 0, 0};  // 1 bit, grey, no interlace
  WriteFileBytes(path,
                 kPngSignature + PngChunk("IHDR", header) + PngChunk("IDAT", Deflated(rows)) + PngChunk("IEND", ""));
}

// A 1x1 PNG of 8-bit grey at the given level, with chunks of its own before its image data.
std::string GreyPixelPng(unsigned char level, const std::string& chunksBeforeData) {
  const std::string header = Be32(1) + Be32(1) + std::string{8, 0, 0, 0, 0};
  return kPngSignature + PngChunk("IHDR", header) + chunksBeforeData +
         PngChunk("IDAT", Deflated(std::string{0, static_cast<char>(level)})) + PngChunk("IEND", "");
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

// A file that cannot be opened is logged with the reason the system gives, of which a missing file
// is only one, for an image and a tile sheet alike.
TEST_F(Images, AFileThatCannotBeOpenedIsLoggedWithWhy) {
  WriteFileBytes("file.png", "x");
  WriteFileBytes("locked.png", "x");
  chmod("locked.png", 0);
  std::filesystem::create_symlink("loop.png", "loop.png");
  const struct {
    const char* name;
    int error;
    bool needsNonRoot;
  } cases[] = {
      {"missing.png", ENOENT, false},
      {"file.png/inside.png", ENOTDIR, false},
      {"loop.png", ELOOP, false},
      {"locked.png", EACCES, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && geteuid() == 0) continue;  // root opens any file
    EXPECT_EQ(LoadImageFile(c.name, 0), -1);
    int handles[4] = {};
    EXPECT_EQ(LoadTileSheet(c.name, 4, 2, 2, 8, 8, handles, 0), -1);
    const std::string line = "image: cannot load " + std::string(c.name) + " (" + std::strerror(c.error) + ")\n";
    EXPECT_EQ(Log(), line + line);
  }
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

// The images of a run share one budget: a picture that would pass it is refused from its header,
// before its pixels are made, and the next file still loads.
TEST_F(Images, AnImagePastTheBudgetGivesMinusOneAndALogLine) {
  auto pixels = Pattern(16, 16);
  ASSERT_TRUE(kitcore::WritePicturePng("small.png", pixels.data(), 16, 16));
  WriteBlankPng("huge.png", kitcore::kMaxImageSide, kitcore::kMaxImageSide);
  static_assert(std::size_t{kitcore::kMaxImageSide} * kitcore::kMaxImageSide * 4 > kitcore::kImageBudget - 16 * 16 * 4,
                "the largest picture no longer passes the budget after a small one");
  ASSERT_GE(LoadImageFile("small.png", 0), 1);
  EXPECT_EQ(LoadImageFile("huge.png", 0), -1);
  int handles[256] = {};
  EXPECT_EQ(LoadTileSheet("huge.png", 256, 16, 16, 16, 16, handles, 0), -1);
  for (int h : handles) ASSERT_EQ(h, 0);
  EXPECT_EQ(kitcore::ImageBudget().used, 16u * 16 * 4);
  const std::string log = Log();
  const auto line = log.find("image: cannot load huge.png (8192x8192 pixels take 256.0 MiB, more than the");
  EXPECT_NE(line, std::string::npos) << log;
  EXPECT_NE(log.find("left for images", line), std::string::npos) << log;
  EXPECT_GE(LoadImageFile("small.png", 0), 1);
}

// Every picture counts once, however many images are cut from it, PNG and JPEG alike; the budget
// is whole again when the kit lets go of its images.
TEST_F(Images, TheBudgetHoldsEveryLoadOfTheRunAndIsGivenBackWithTheImages) {
  auto pixels = Pattern(32, 32);
  ASSERT_TRUE(kitcore::WritePicturePng("a.png", pixels.data(), 32, 32));
  WriteJpeg("b.jpg", 32, 32, 1, 2, 3);
  constexpr std::size_t kPicture = 32 * 32 * 4;
  // Room left for the files, not for their pictures.
  const std::size_t room = std::max(ReadFileBytes("a.png").size(), ReadFileBytes("b.jpg").size());
  ASSERT_LT(room, kPicture);
  kitcore::ImageBudget().limit = 3 * kPicture + room;
  ASSERT_GE(LoadImageFile("a.png", 0), 1);
  int handles[4] = {};
  ASSERT_EQ(LoadTileSheet("a.png", 4, 2, 2, 16, 16, handles, 0), 0);
  ASSERT_GE(LoadImageFile("b.jpg", 0), 1);
  EXPECT_EQ(kitcore::ImageBudget().used, 3 * kPicture);
  EXPECT_EQ(LoadImageFile("a.png", 0), -1);
  EXPECT_EQ(LoadImageFile("b.jpg", 0), -1);
  const std::string log = Log();
  EXPECT_NE(log.find("image: cannot load a.png (32x32 pixels take 0.0 MiB, more than the 0.0 MiB left"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("image: cannot load b.jpg (32x32"), std::string::npos) << log;
  kitcore::ReleaseAllImages();
  EXPECT_EQ(kitcore::ImageBudget().used, 0u);
  EXPECT_EQ(kitcore::ImageBudget().limit, kitcore::kImageBudget);
  EXPECT_GE(LoadImageFile("a.png", 0), 1);
}

// A picture within the budget whose memory the machine cannot give is a file that failed, for
// PNG, JPEG and tile sheets alike. Run in a child whose address space is capped, so the
// allocation really fails.
TEST_F(Images, AnImageWhoseMemoryCannotBeHadGivesMinusOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the cap leaves";
#endif
  constexpr int kSide = 8000;
  static_assert(std::size_t{kSide} * kSide * 4 <= kitcore::kImageBudget, "the picture must be within the budget");
  WriteBlankPng("big.png", kSide, kSide);
  // A small JPEG whose frame header is made to say 8000x8000: the pixels are asked for before
  // any of its scan is read.
  WriteJpeg("small.jpg", 16, 16, 1, 2, 3);
  std::string jpeg = ReadFileBytes("small.jpg");
  const auto frame = jpeg.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  jpeg.replace(frame + 5, 4, Be32(kSide << 16 | kSide));
  WriteFileBytes("big.jpg", jpeg);
  auto pixels = Pattern(16, 16);
  ASSERT_TRUE(kitcore::WritePicturePng("small.png", pixels.data(), 16, 16));
  const testing_support::ChildEnd end = testing_support::RunWithAddressSpaceCap(std::size_t{64} << 20, [] {
    int handles[256] = {};
    const bool png = LoadImageFile("big.png", 0) == -1;
    const bool sheet = LoadTileSheet("big.png", 256, 16, 16, 16, 16, handles, 0) == -1 && handles[0] == 0;
    const bool jpg = LoadImageFile("big.jpg", 0) == -1;
    const bool next = LoadImageFile("small.png", 0) >= 1 && kitcore::ImageBudget().used == 16 * 16 * 4;
    return (png ? 0 : 1) | (sheet ? 0 : 2) | (jpg ? 0 : 4) | (next ? 0 : 8);
  });
  ASSERT_TRUE(end.exited) << "the child ended by " << end.signal;
  EXPECT_EQ(end.code, 0);
  const std::string log = Log();
  EXPECT_NE(log.find("image: cannot load big.png (out of memory)"), std::string::npos) << log;
  EXPECT_NE(log.find("image: cannot load big.jpg (out of memory)"), std::string::npos) << log;
}

// A file larger than what is left of the budget is refused by its size, before any of it is read:
// a picture followed by 300 MiB of zeros, and a file within the whole budget but past what the
// pictures before it left. The files are sparse, so they take no room on the disk.
TEST_F(Images, AFileLargerThanWhatIsLeftOfTheBudgetIsRefusedUnread) {
  if (BytesRead() < 0) GTEST_SKIP() << "no count of bytes read in /proc/self/io";
  WriteJpeg("title.jpg", 16, 16, 1, 2, 3);
  std::filesystem::resize_file("title.jpg", std::uintmax_t{300} << 20);
  WriteBlankPng("sheet.png", 16, 16);
  std::filesystem::resize_file("sheet.png", std::uintmax_t{3} << 20);
  struct Case {
    const char* name;
    std::size_t used;  // of the budget, by the pictures before
    const char* line;
  } cases[] = {
      {"title.jpg", 0,
       "image: cannot load title.jpg (the file's 300.0 MiB are more than the 256.0 MiB left for images)"},
      {"sheet.png", kitcore::kImageBudget - (2 << 20),
       "image: cannot load sheet.png (the file's 3.0 MiB are more than the 2.0 MiB left for images)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kitcore::ImageBudget().used = c.used;
    const long long before = BytesRead();
    EXPECT_EQ(LoadImageFile(c.name, 0), -1);
    EXPECT_LT(BytesRead() - before, 1 << 20);
    EXPECT_EQ(kitcore::ImageBudget().used, c.used);
    const std::string log = Log();
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
  }
}

// A pipe, a directory or a device is refused without being opened: a pipe nothing writes to
// would hold the load for ever, and /dev/zero has no end. Loaded in a child with an alarm, so
// that a load that does wait ends the test.
TEST_F(Images, WhatIsNotARegularFileIsRefusedUnopened) {
  const std::vector<std::string> names = testing_support::MakeNonRegularFiles(".png");
  const testing_support::ChildEnd end = testing_support::RunInChild([&] {
    alarm(10);
    int refused = 0;
    for (const std::string& name : names) refused += LoadImageFile(name.c_str(), 0) == -1;
    int handles[4] = {};
    refused += LoadTileSheet(names[0].c_str(), 4, 2, 2, 8, 8, handles, 0) == -1;
    return refused == static_cast<int>(names.size()) + 1 ? 0 : 1;
  });
  ASSERT_TRUE(end.exited) << "the child ended by " << end.signal;
  EXPECT_EQ(end.code, 0);
  const std::string log = Log();
  for (const std::string& name : names)
    EXPECT_NE(log.find("image: cannot load " + name + " (not a regular file)"), std::string::npos) << log;
}

// A chunk that claims more bytes than the file holds is refused before libpng sees it, with the
// words libpng would end with: libpng takes and clears what a text chunk claims before it reads
// it. Image data is read as it comes, but is refused alike. A child tells how much memory each
// load really touched.
TEST_F(Images, AChunkLongerThanTheFileIsRefusedBeforeItsMemoryIsTaken) {
  const std::vector<std::string> types = {"tEXt", "zTXt", "iTXt", "sPLT", "pCAL", "sCAL", "IDAT"};
  const auto name = [](const std::string& type) { return "long_" + type + ".png"; };
  for (const std::string& type : types) {
    WriteFileBytes(name(type), kPngSignature + PngChunk("IHDR", Be32(1) + Be32(1) + std::string{8, 6, 0, 0, 0}) +
                                   Be32(128 << 20) + type + "abcd");
    EXPECT_EQ(LoadImageFile(name(type).c_str(), 0), -1) << type;
  }
  const std::string log = Log();
  for (const std::string& type : types)
    EXPECT_NE(log.find("image: cannot load " + name(type) + " (read beyond end of data)"), std::string::npos) << log;
#if !defined(__SANITIZE_ADDRESS__)
  if (!PeakGrowth([] {})) GTEST_SKIP() << "the kernel cannot reset the peak of resident memory";
  const testing_support::ChildEnd end = testing_support::RunWithAddressSpaceCap(std::size_t{512} << 20, [&] {
    int heavy = 0;
    for (std::size_t i = 0; i < types.size(); ++i) {
      const std::size_t peak = PeakGrowth([&] { LoadImageFile(name(types[i]).c_str(), 0); }).value_or(0);
      if (peak > (std::size_t{16} << 20)) heavy |= 1 << i;
    }
    return heavy;
  });
  ASSERT_TRUE(end.exited) << "the child ended by " << end.signal;
  EXPECT_EQ(end.code, 0) << "bit n: the load of types[n] took memory";
#endif
}

// The walk's bound is a chunk's last byte, its check sum included: a chunk whose data fits but whose
// check sum the file cuts short, by one byte or by all four, is refused by the walk itself, before
// libpng or the stream that feeds it reads past the file.
TEST_F(Images, AChunkWhoseCheckSumTheFileCutsShortIsRefusedByTheWalk) {
  const std::string start = kPngSignature + PngChunk("IHDR", Be32(1) + Be32(1) + std::string{8, 0, 0, 0, 0});
  const std::string chunks[] = {PngChunk("tEXt", std::string("Title\0cut", 9)),
                                PngChunk("IDAT", Deflated(std::string{0, 0}))};
  std::vector<std::string> names;
  for (const std::string& chunk : chunks) {
    for (std::size_t missing = 1; missing <= 4; ++missing) {
      names.push_back(chunk.substr(4, 4) + "_short_" + std::to_string(missing) + ".png");
      WriteFileBytes(names.back(), start + chunk.substr(0, chunk.size() - missing));
      EXPECT_EQ(LoadImageFile(names.back().c_str(), 0), -1) << names.back();
    }
  }
  const std::string log = Log();
  for (const std::string& name : names)
    EXPECT_NE(log.find("image: cannot load " + name + " (read beyond end of data)"), std::string::npos) << log;
}

// Text and other notes in a picture never reach the decoder, which would hold them all until the
// picture is decoded: a few kilobytes of compressed text can ask for hundreds of megabytes. The
// chunks that change the pixels still count. A child tells how much memory the load touched.
TEST_F(Images, NotesInAPngTakeNoMemoryAndChangeNothingWhilePixelChunksStillCount) {
  // Each note unpacks to almost the 8 MB libpng allows a chunk.
  const std::string text = Deflated(std::string(7'900'000, 'a'));
  std::string notes = PngChunk("tEXt", std::string("Title\0plain", 11));
  for (int i = 0; i < 6; ++i) {
    notes += PngChunk("zTXt", std::string("Comment\0\0", 9) + text);
    notes += PngChunk("iTXt", std::string("Comment\0\1\0\0\0", 12) + text);
  }
  ASSERT_LT(notes.size(), 200'000u);
  WriteFileBytes("notes.png", GreyPixelPng(128, notes));
  WriteFileBytes("plain.png", GreyPixelPng(128, ""));
  // Linear light: the decoder turns the level into sRGB.
  WriteFileBytes("linear.png", GreyPixelPng(128, PngChunk("gAMA", Be32(100000))));
  const auto pixel = [](const char* name) {
    const kitcore::ImageView* view = kitcore::FindImage(LoadImageFile(name, 0));
    return view ? view->Row(0)[0] : 0u;
  };
  EXPECT_EQ(pixel("plain.png"), 0xFF808080u);
  EXPECT_EQ(pixel("notes.png"), 0xFF808080u);
  EXPECT_EQ(pixel("linear.png"), 0xFFBABABAu);
#if !defined(__SANITIZE_ADDRESS__)
  if (!PeakGrowth([] {})) GTEST_SKIP() << "the kernel cannot reset the peak of resident memory";
  const testing_support::ChildEnd end = testing_support::RunWithAddressSpaceCap(std::size_t{512} << 20, [] {
    const std::size_t peak = PeakGrowth([] { LoadImageFile("notes.png", 0); }).value_or(0);
    return peak <= (std::size_t{16} << 20) ? 0 : 1;
  });
  ASSERT_TRUE(end.exited) << "the child ended by " << end.signal;
  EXPECT_EQ(end.code, 0) << "the notes took memory";
#endif
}

// A JPEG of several scans is decoded from the coefficients of every block of the picture, which
// libjpeg holds besides the pixels: the header's check counts them, to the byte. 72x40 at 4:2:0
// has 60 blocks of luma (the 9x5 rounded up to whole 2x2 groups) and 15 of each chroma, 128 bytes
// each; a baseline file of one scan needs none of them.
TEST_F(Images, AJpegOfSeveralScansCountsTheCoefficientsItIsDecodedFrom) {
  constexpr std::size_t kPixels = 72 * 40 * 4, kCoefficients = (60 + 15 + 15) * 128;
  WriteJpeg("baseline.jpg", 72, 40, 1, 2, 3);
  WriteJpeg("progressive.jpg", 72, 40, 1, 2, 3, Scans::Progressive);
  WriteJpeg("apart.jpg", 72, 40, 1, 2, 3, Scans::Apart);
  for (const char* name : {"baseline.jpg", "progressive.jpg", "apart.jpg"})
    ASSERT_LT(ReadFileBytes(name).size(), kPixels) << name;
  struct Case {
    const char* name;
    std::size_t needs;
  } cases[] = {
      {"baseline.jpg", kPixels}, {"progressive.jpg", kPixels + kCoefficients}, {"apart.jpg", kPixels + kCoefficients}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kitcore::ReleaseAllImages();
    kitcore::ImageBudget().limit = c.needs - 1;
    EXPECT_EQ(LoadImageFile(c.name, 0), -1);
    kitcore::ImageBudget().limit = c.needs;
    EXPECT_GE(LoadImageFile(c.name, 0), 1);
  }
  // The size the header gives is all it takes: a small progressive file whose frame says
  // 8000x8000, whose pixels alone are within the budget, is refused before either is made.
  std::string jpeg = ReadFileBytes("progressive.jpg");
  const auto frame = jpeg.find("\xFF\xC2");
  ASSERT_NE(frame, std::string::npos);
  jpeg.replace(frame + 5, 4, Be32(8000 << 16 | 8000));
  WriteFileBytes("big.jpg", jpeg);
  kitcore::ReleaseAllImages();
  EXPECT_EQ(LoadImageFile("big.jpg", 0), -1);
  const std::string log = Log();
  EXPECT_NE(log.find("image: cannot load big.jpg (8000x8000 pixels take 244.1 MiB and 183.1 MiB more to decode, "
                     "more than the 256.0 MiB left for images)"),
            std::string::npos)
      << log;
}

}  // namespace
