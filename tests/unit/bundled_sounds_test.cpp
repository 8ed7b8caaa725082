// The bundled data set's sounds and tracks, as the kit decodes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/sound_decode.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> BundledSounds() {
  std::vector<fs::path> files;
  const fs::path folder = fs::path(QUORVANE_GAME_DIR) / "dat/sound";
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".wav" || e.path().extension() == ".mp3") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Every play starts a sound from its first sample, and a track's first play starts at its first
// sample too: one far from zero, or a start that reaches the sound's full level at once, clicks
// every time. Each starts within 1 % of full scale and stays under half its own peak over its
// first millisecond. Each ends within 1 % of full scale as well: an effect stops there, and a
// track turns from there back to its start at every loop.
TEST(BundledSounds, EachStartsAndEndsAtSilence) {
  const std::vector<fs::path> files = BundledSounds();
  ASSERT_EQ(files.size(), 36u) << "27 effects and 9 tracks in the bundled data set";
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    const std::string bytes = testing_support::ReadFileBytes(path);
    kitcore::DecodedSound sound;
    std::string reason;
    ASSERT_TRUE(
        kitcore::DecodeSoundFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), sound, reason))
        << reason;
    ASSERT_GT(sound.frames(), static_cast<std::size_t>(sound.rate / 1000));
    int peak = 0;
    for (std::int16_t s : sound.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    const std::size_t firstMs = static_cast<std::size_t>(sound.rate / 1000) * sound.channels;
    int start = 0;
    for (std::size_t i = 0; i < firstMs; ++i) start = std::max(start, std::abs(static_cast<int>(sound.samples[i])));
    EXPECT_LE(std::abs(static_cast<int>(sound.samples[0])), 328) << "its first sample";
    EXPECT_LE(start, peak / 2) << "its first millisecond, against its peak of " << peak;
    EXPECT_LE(std::abs(static_cast<int>(sound.samples.back())), 328) << "its last sample";
  }
}

}  // namespace
