#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <unistd.h>

#include <filesystem>

#include "shell/save.h"
#include "state/input.h"
#include "state/run_values.h"
#include "tests/support/temp_dir.h"

using testing_support::ReadFileBytes;
using testing_support::TempWorkingDir;
using testing_support::WriteFileBytes;

namespace {

class SaveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    saveRecord = SaveRecord{};
    ResetRunGlobals();
  }
  TempWorkingDir dir;
};

std::string Stored(const SaveRecord& r) { return ExpandLineFeeds(EncodeSaveRecord(r)); }

TEST_F(SaveFile, FirstStartWritesDefaultsOfExactly368Bytes) {
  LoadSaveData();
  const std::string bytes = ReadFileBytes(kSaveFileName);
  ASSERT_EQ(bytes.size(), 368u);
  EXPECT_EQ(bytes, Stored(DefaultSaveRecord()));
  EXPECT_EQ(padMaskAttack, 0x40);
  EXPECT_EQ(padMaskJump, 0x10);
  EXPECT_EQ(padMaskProjectile, 0x20);
  EXPECT_EQ(padMaskSpecial, 0x80);
  EXPECT_EQ(padMaskPause, 0x1000);
  EXPECT_EQ(saveRecord.clearLives[5], -99);
  EXPECT_EQ(saveRecord.bossRushTimes[0], 359999);
  // Offsets of the layout: the boss-rush times start at byte 336, the screen size at 364.
  EXPECT_EQ(static_cast<unsigned char>(bytes[336]), 359999 & 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bytes[312]), 0x9D);  // -99 low byte
}

// Line feeds inside the record are stored as CR LF and read back as one byte.
TEST_F(SaveFile, LineFeedBytesRoundTrip) {
  struct Case {
    const char* what;
    void (*set)(SaveRecord&);
    int extraBytes;
  };
  const Case cases[] = {
      {"day 10", [](SaveRecord& r) { r.clearDates[0].day = 10; }, 1},
      {"day 26 (0x1A)", [](SaveRecord& r) { r.clearDates[0].day = 26; }, 0},
      {"time 2570 (0x0A0A)", [](SaveRecord& r) { r.bossRushTimes[2] = 2570; }, 2},
      {"0x0D before 0x0A", [](SaveRecord& r) { r.bossRushTimes[0] = 0x0A0D; }, 1},
      {"minute 10 and second 10", [](SaveRecord& r) { r.bossRushDates[5].minute = r.bossRushDates[5].second = 10; }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    saveRecord = DefaultSaveRecord();
    c.set(saveRecord);
    const SaveRecord expected = saveRecord;
    stagesUnlocked = expected.stagesUnlocked;
    padMaskAttack = expected.padMaskAttack, padMaskJump = expected.padMaskJump;
    padMaskProjectile = expected.padMaskProjectile, padMaskSpecial = expected.padMaskSpecial;
    padMaskPause = expected.padMaskPause;
    WriteSaveData();
    const std::string bytes = ReadFileBytes(kSaveFileName);
    EXPECT_EQ(bytes.size(), 368u + c.extraBytes);
    saveRecord = SaveRecord{};
    LoadSaveData();
    EXPECT_EQ(EncodeSaveRecord(saveRecord), EncodeSaveRecord(expected));
  }
}

TEST_F(SaveFile, DayTenIsStoredAsCarriageReturnLineFeed) {
  saveRecord = DefaultSaveRecord();
  saveRecord.clearDates[0].day = 10;
  LoadSaveData();  // creates the default file; the record now holds the defaults again
  saveRecord.clearDates[0].day = 10;
  padMaskAttack = 0x40;
  WriteSaveData();
  const std::string bytes = ReadFileBytes(kSaveFileName);
  // The first date starts at byte 24; its day is the third word.
  EXPECT_EQ(bytes.substr(32, 5), std::string("\x0D\x0A\x00\x00\x00", 5));
}

TEST_F(SaveFile, ShortFileKeepsWordsItDoesNotReach) {
  // A 12-byte file at program start: three pad masks, everything after them stays zero.
  std::string bytes = Stored(DefaultSaveRecord()).substr(0, 12);
  WriteFileBytes(kSaveFileName, bytes);
  LoadSaveData();
  EXPECT_EQ(padMaskAttack, 0x40);
  EXPECT_EQ(padMaskJump, 0x10);
  EXPECT_EQ(padMaskProjectile, 0x20);
  EXPECT_EQ(padMaskSpecial, 0);
  EXPECT_EQ(padMaskPause, 0);
  EXPECT_EQ(stagesUnlocked, 0);
  EXPECT_EQ(saveRecord.clearLives[0], 0);
  EXPECT_EQ(saveRecord.bossRushTimes[0], 0);
  EXPECT_EQ(saveRecord.fullScreen, 0);
  EXPECT_EQ(saveRecord.screenSize, 0);

  // A later load of a short file keeps the values of the previous load, byte for byte.
  saveRecord.screenSize = 1;
  saveRecord.stagesUnlocked = 3;
  WriteFileBytes(kSaveFileName, std::string("\x01\x00", 2));
  LoadSaveData();
  EXPECT_EQ(padMaskAttack, 0x01);
  EXPECT_EQ(padMaskJump, 0x10);
  EXPECT_EQ(stagesUnlocked, 3);
  EXPECT_EQ(saveRecord.screenSize, 1);
}

TEST_F(SaveFile, LoneCarriageReturnStaysAndCountsAsARecordByte) {
  SaveRecord r = DefaultSaveRecord();
  r.stagesUnlocked = 0x0D;  // stored as a lone 0x0D followed by 0x00
  WriteFileBytes(kSaveFileName, Stored(r));
  LoadSaveData();
  EXPECT_EQ(stagesUnlocked, 0x0D);
  EXPECT_EQ(saveRecord.screenSize, 0);
  EXPECT_EQ(saveRecord.bossRushTimes[5], 359999);
}

TEST_F(SaveFile, WriteCopiesLiveValuesIntoTheRecord) {
  LoadSaveData();
  padMaskSpecial = 0x50;
  stagesUnlocked = 2;
  WriteSaveData();
  saveRecord = SaveRecord{};
  LoadSaveData();
  EXPECT_EQ(saveRecord.padMaskSpecial, 0x50);
  EXPECT_EQ(saveRecord.stagesUnlocked, 2);
  EXPECT_EQ(padMaskSpecial, 0x50);
}

TEST_F(SaveFile, FailedWriteLeavesThePreviousFileWhole) {
  LoadSaveData();
  stagesUnlocked = 2;
  WriteSaveData();
  const std::string before = ReadFileBytes(kSaveFileName);
  // The temporary file cannot be made: the write fails, and the save must not be touched.
  std::filesystem::create_directory(std::string(kSaveFileName) + ".tmp");
  stagesUnlocked = 4;
  WriteSaveData();
  EXPECT_EQ(ReadFileBytes(kSaveFileName), before);
  EXPECT_EQ(saveRecord.stagesUnlocked, 4);  // the record in memory still changed
}

TEST_F(SaveFile, WriteThatFailsMidwayLeavesThePreviousFileByteForByte) {
  LoadSaveData();
  saveRecord.clearDates[0] = {2026, 10, 10, 10, 10, 10};  // a longer stored form than the defaults
  WriteSaveData();
  const std::string before = ReadFileBytes(kSaveFileName);
  ASSERT_GT(before.size(), 368u);
  // The disk fills after 100 bytes: the write fails part of the way through.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  stagesUnlocked = 3;
  WriteSaveData();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(ReadFileBytes(kSaveFileName), before);
  EXPECT_FALSE(std::filesystem::exists(std::string(kSaveFileName) + ".tmp"));
}

TEST_F(SaveFile, UnwritableDirectoryLeavesNoFileAndRunsOnDefaults) {
  if (geteuid() == 0) {
    // root writes through permission bits; a directory that is not there stands in for it.
    std::filesystem::create_directory("gone");
    std::filesystem::current_path("gone");
    std::filesystem::remove(std::filesystem::current_path());
  } else {
    chmod(".", 0500);
  }
  saveRecord.stagesUnlocked = 3;
  LoadSaveData();
  EXPECT_EQ(EncodeSaveRecord(saveRecord), EncodeSaveRecord(DefaultSaveRecord()));
  EXPECT_EQ(padMaskPause, 0x1000);
  stagesUnlocked = 2;
  WriteSaveData();
  EXPECT_EQ(saveRecord.stagesUnlocked, 2);
  std::error_code ec;
  EXPECT_FALSE(std::filesystem::exists(kSaveFileName, ec));
  EXPECT_FALSE(std::filesystem::exists(std::string(kSaveFileName) + ".tmp", ec));
  std::filesystem::current_path(dir.path(), ec);
}

}  // namespace
