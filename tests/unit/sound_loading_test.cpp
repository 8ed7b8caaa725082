// What a sound's load may take: one budget for all the sounds of a run, files too large for it
// refused unread, and the bytes a WAV carries after its sound.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/sound_record.h"
#include "platform/frame.h"
#include "platform/headless/headless.h"
#include "platform/sound.h"
#include "tests/support/capped_child.h"
#include "tests/support/file_probes.h"
#include "tests/support/sound_files.h"
#include "tests/support/temp_dir.h"

using namespace testing_support;

namespace {

constexpr std::int16_t kLevel = 1000;

class SoundLoading : public testing::Test {
 protected:
  void SetUp() override {
    headless::Install(headless::Script{});
    ASSERT_EQ(StartKit(), 0);
  }
  void TearDown() override { EndKit(); }

  static std::string Short() { return MakePcmWav(ConstantSamples(1000, 1, kLevel), 1, 44100); }
  // The lines of the log that name a file.
  static std::vector<std::string> LinesNaming(const std::string& name) {
    std::istringstream log(ReadFileBytes("Log.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
      if (line.find(name) != std::string::npos) lines.push_back(line);
    return lines;
  }

  TempWorkingDir dir;
};

// A sound that would pass the budget on its own is refused before its samples are made: 1.6 MB
// of 8-bit samples at 1000 Hz come to 282 MB at the mixer's rate.
TEST_F(SoundLoading, ASoundPastTheBudgetGivesMinusOneBeforeItsMemoryIsTaken) {
  WavFormat f;
  f.rate = 1000;
  f.bits = 8;
  WriteFileBytes("long.wav", MakeWavFile(f, std::string(1'600'000, '\x90')));
  static_assert(std::size_t{1'600'000} * 441 / 10 * 4 > kitcore::kSoundBudget, "the sound must pass the budget");
  EXPECT_EQ(LoadSound("long.wav", 3, -1), -1);
  EXPECT_EQ(kitcore::SoundBudget().used, 0u);
  const auto lines = LinesNaming("long.wav");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("needs 269.2 MiB once converted, more than the 256.0 MiB left for sounds"), std::string::npos)
      << lines[0];
  WriteFileBytes("short.wav", Short());
  EXPECT_GT(LoadSound("short.wav", 3, -1), 0);
}

// Every sound of the run counts, and the budget starts whole with the next sound system.
TEST_F(SoundLoading, TheBudgetHoldsEverySoundOfTheRun) {
  WriteFileBytes("short.wav", Short());
  constexpr std::size_t kKept = 1000 * 2 * sizeof(std::int16_t);  // stereo at the mixer's rate
  kitcore::SoundBudget().limit = 3 * kKept + Short().size();
  for (int i = 0; i < 3; ++i) ASSERT_GT(LoadSound("short.wav", 3, -1), 0) << i;
  EXPECT_EQ(kitcore::SoundBudget().used, 3 * kKept);
  // The fourth file fits in what is left, its sound does not.
  EXPECT_EQ(LoadSound("short.wav", 3, -1), -1);
  EXPECT_EQ(LinesNaming("short.wav").size(), 1u);
  EndKit();
  headless::Install(headless::Script{});
  ASSERT_EQ(StartKit(), 0);
  EXPECT_EQ(kitcore::SoundBudget().used, 0u);
  EXPECT_EQ(kitcore::SoundBudget().limit, kitcore::kSoundBudget);
  EXPECT_GT(LoadSound("short.wav", 3, -1), 0);
}

// Music keeps its file and its decoded start, and those count as well: a budget that holds the
// file alone is not enough.
TEST_F(SoundLoading, MusicCountsItsFileAndItsDecodedStart) {
  const std::filesystem::path track = std::filesystem::path(QUORVANE_GAME_DIR) / "dat/sound/00_title.mp3";
  if (!std::filesystem::exists(track)) GTEST_SKIP() << "the bundled data set has not been generated";
  std::filesystem::copy_file(track, "title.mp3");
  const std::size_t size = std::filesystem::file_size(track);
  kitcore::SoundBudget().limit = size;
  EXPECT_EQ(LoadSound("title.mp3", 3, -1), -1);
  EXPECT_EQ(kitcore::SoundBudget().used, 0u);
  kitcore::SoundBudget().limit = kitcore::kSoundBudget;
  const int handle = LoadSound("title.mp3", 3, -1);
  ASSERT_GT(handle, 0);
  EXPECT_GT(kitcore::SoundBudget().used, size);
  const auto lines = LinesNaming("title.mp3");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("cannot load title.mp3: it keeps"), std::string::npos) << lines[0];
}

// A file larger than what is left of the budget is refused by its size: none of it is read. The
// files are sparse, so they take no room on the disk. What is left counts, not the whole budget:
// a file within the whole but past what earlier sounds left is refused as well.
TEST_F(SoundLoading, AFileTooLargeForWhatIsLeftOfTheBudgetIsRefusedUnread) {
  if (BytesRead() < 0) GTEST_SKIP() << "no count of bytes read in /proc/self/io";
  const auto writeSparse = [](const char* name, std::uintmax_t size) {
    const std::string header = MakePcmWav(ConstantSamples(8, 1, kLevel), 1, 44100);
    const std::string start = std::string(name).ends_with(".wav")
                                  ? "RIFF" + Le32(size - 8) + header.substr(8, 32) + Le32(size - 44)
                                  : std::string(4096, '\xFF');
    WriteFileBytes(name, start);
    std::filesystem::resize_file(name, size);
  };
  struct Case {
    const char* name;
    std::uintmax_t size;
    std::size_t used;  // of the budget, by the sounds before
    const char* line;
  } cases[] = {
      {"huge.wav", 300 << 20, 0, "the file's 300.0 MiB are more than the 256.0 MiB left for sounds"},
      {"huge.mp3", 300 << 20, 0, "the file's 300.0 MiB are more than the 256.0 MiB left for sounds"},
      {"past_left.wav", 3 << 20, kitcore::kSoundBudget - (2 << 20),
       "the file's 3.0 MiB are more than the 2.0 MiB left for sounds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeSparse(c.name, c.size);
    kitcore::SoundBudget().used = c.used;
    const long long before = BytesRead();
    EXPECT_EQ(LoadSound(c.name, 3, -1), -1);
    EXPECT_LT(BytesRead() - before, 1 << 20);
    EXPECT_EQ(kitcore::SoundBudget().used, c.used);
    const auto lines = LinesNaming(c.name);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
  }
}

// A pipe, a directory or a device is refused without being opened: a pipe nothing writes to
// would hold the load for ever, and /dev/zero has no end. Loaded in a child with an alarm, so
// that a load that does wait ends the test.
TEST_F(SoundLoading, WhatIsNotARegularFileIsRefusedUnopened) {
  const std::vector<std::string> names = MakeNonRegularFiles(".wav");
  const ChildEnd end = RunInChild([&] {
    alarm(10);
    int refused = 0;
    for (const std::string& name : names) refused += LoadSound(name.c_str(), 3, -1) == -1;
    return refused == static_cast<int>(names.size()) ? 0 : 1;
  });
  ASSERT_TRUE(end.exited) << "the child ended by " << end.signal;
  EXPECT_EQ(end.code, 0);
  for (const std::string& name : names) {
    const auto lines = LinesNaming(name);
    ASSERT_EQ(lines.size(), 1u) << name;
    EXPECT_NE(lines[0].find("sound: cannot load " + name + ": not a regular file"), std::string::npos) << lines[0];
  }
}

// A file that cannot be opened is logged with the reason the system gives, of which a missing file
// is only one.
TEST_F(SoundLoading, AFileThatCannotBeOpenedIsLoggedWithWhy) {
  WriteFileBytes("file.wav", Short());
  std::filesystem::create_symlink("loop.wav", "loop.wav");
  const struct {
    const char* name;
    int error;
  } cases[] = {{"missing.wav", ENOENT}, {"file.wav/inside.wav", ENOTDIR}, {"loop.wav", ELOOP}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadSound(c.name, 3, -1), -1);
    const auto lines = LinesNaming(c.name);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "sound: cannot load " + std::string(c.name) + ": " + std::strerror(c.error));
  }
}

// What follows a whole format and data chunk is no part of the sound: the file plays as though it
// ended there, and the log says once what was passed over.
TEST_F(SoundLoading, BytesAfterTheDataChunkAreIgnoredWithOneLogLine) {
  const std::string sound = Short();
  const std::string id3 = "TAG" + std::string(125, ' ');
  struct Case {
    const char* name;
    std::string after;
  } cases[] = {
      {"tagged.wav", id3},
      {"junk.wav", "\x01\x02\x03"},
      {"cut_chunk.wav", "LIST" + Le32(1000) + "INFO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(c.name, sound + c.after);
    const int handle = LoadSound(c.name, 3, -1);
    ASSERT_GT(handle, 0);
    const auto lines = LinesNaming(c.name);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::to_string(c.after.size()) + " bytes after its data chunk are ignored"),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(kitcore::FindSound(handle)->samples.size(), 1000u * 2);
  }
  EXPECT_EQ(ReadFileBytes("Log.txt").find("truncated"), std::string::npos);
}

}  // namespace
