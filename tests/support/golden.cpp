/*
 * Compares a 320x240 picture pixel for pixel with a PNG under the source tree's tests/golden, or
 * rewrites that PNG when the update variable is set. A missing, undecodable, wrongly sized or
 * differing golden file produces one failure message. In each of those cases the actual picture is
 * also written to golden-actual beside the test program, and its path is appended to the message
 * when that write succeeds.
 */
#include "tests/support/golden.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/core/image_decode.h"
#include "platform/core/png_write.h"
#include "platform/draw.h"
#include "tests/support/temp_dir.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;

fs::path ExpectedPath(const std::string& name) {
  return fs::path(QUORVANE_SOURCE_DIR) / "tests" / "golden" / (name + ".png");
}

// Beside the test program, which lives in the build directory.
fs::path ActualPath(const std::string& name) {
  std::error_code ec;
  // /proc/self/exe names the running test program; if it cannot be read, the current directory is
  // used instead.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  fs::path dir = (ec ? fs::current_path() : exe.parent_path()) / "golden-actual";
  // An error here is not reported; it shows up only as a failed write, and then no path is added
  // to the message.
  fs::create_directories(dir, ec);
  return dir / (name + ".png");
}

}  // namespace

::testing::AssertionResult MatchesGolden(const std::string& name, const std::uint32_t* picture) {
  const fs::path expected = ExpectedPath(name);
  const char* update = std::getenv("QUORVANE_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites the file; any other value compares as usual.
  if (update && std::string(update) == "1") {
    if (!kitcore::WritePicturePng(expected.string(), picture, kPictureWidth, kPictureHeight))
      return ::testing::AssertionFailure() << "cannot write " << expected;
    return ::testing::AssertionSuccess() << "rewrote " << expected;
  }

  std::string bytes = ReadFileBytes(expected);
  kitcore::DecodedImage golden;
  std::string error;
  std::ostringstream problem;
  // An empty read is reported as a missing golden file.
  if (bytes.empty()) {
    problem << "no golden picture " << expected << " (QUORVANE_UPDATE_GOLDEN=1 makes it)";
  } else if (!kitcore::DecodePng(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), golden, error)) {
    problem << expected << " does not decode: " << error;
  } else if (golden.width != kPictureWidth || golden.height != kPictureHeight) {
    problem << expected << " is " << golden.width << "x" << golden.height << ", not 320x240";
  } else {
    int differing = 0, firstX = -1, firstY = -1;
    for (int i = 0; i < kPictureWidth * kPictureHeight; ++i) {
      if (golden.pixels[i] == picture[i]) continue;
      // Every differing pixel is counted, but only the first position is kept; index 645, for
      // example, gives (5, 2).
      if (differing++ == 0) firstX = i % kPictureWidth, firstY = i / kPictureWidth;
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    int i = firstY * kPictureWidth + firstX;
    problem << differing << " pixels differ from " << expected << "; first at (" << firstX << ", " << firstY
            << "): " << std::hex << picture[i] << " instead of " << golden.pixels[i];
  }
  fs::path actual = ActualPath(name);
  if (kitcore::WritePicturePng(actual.string(), picture, kPictureWidth, kPictureHeight))
    problem << "; the actual picture is " << actual;
  return ::testing::AssertionFailure() << problem.str();
}

}  // namespace testing_support
