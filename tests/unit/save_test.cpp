#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/log.h"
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
    saveFileUnreadable = false;
    ResetRunGlobals();
  }
  void TearDown() override {
    CloseKitLog();
    saveFileUnreadable = false;
  }
  TempWorkingDir dir;
};

std::string Stored(const SaveRecord& r) { return ExpandLineFeeds(EncodeSaveRecord(r)); }

// Whether this process can read a byte of the file, or make a new file by that name: the tests run
// as root too, so a refusal is checked rather than assumed.
bool CanRead(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  std::fgetc(f);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}
bool CanCreate(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fclose(f);
  std::remove(path.c_str());
  return true;
}

int LinesWith(const std::string& text, const std::string& part) {
  int n = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (text.substr(start, end - start).find(part) != std::string::npos) ++n;
    start = end + 1;
  }
  return n;
}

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

// A folder that takes no new file still holds a writable save: it is written in place, and the
// log says the safe write was not possible.
TEST_F(SaveFile, FolderThatRefusesTheTemporaryFileGetsTheSaveInPlace) {
  struct Case {
    const char* what;
    bool needsNonRoot;
    void (*refuse)();
    void (*undo)();
  };
  const Case cases[] = {
      {"temporary name taken by a folder", false,
       [] { std::filesystem::create_directory(std::string(kSaveFileName) + ".tmp"); },
       [] { std::filesystem::remove(std::string(kSaveFileName) + ".tmp"); }},
      {"read-only folder", true, [] { chmod(".", 0500); }, [] { chmod(".", 0700); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsNonRoot && geteuid() == 0) continue;  // root creates files in any folder
    LoadSaveData();
    stagesUnlocked = 2;
    WriteSaveData();
    OpenKitLog();
    c.refuse();
    ASSERT_FALSE(CanCreate(std::string(kSaveFileName) + ".tmp"));
    stagesUnlocked = 4;
    WriteSaveData();
    CloseKitLog();
    c.undo();
    saveRecord = SaveRecord{};
    LoadSaveData();
    EXPECT_EQ(stagesUnlocked, 4);
    EXPECT_EQ(ReadFileBytes(kSaveFileName).size(), 368u);
    EXPECT_EQ(LinesWith(ReadFileBytes("Log.txt"), "in place"), 1);
  }
}

// When neither the safe write nor the write in place can happen, the log says so.
TEST_F(SaveFile, SaveThatCannotBeWrittenAtAllIsLogged) {
  const std::string temporary = std::string(kSaveFileName) + ".tmp";
  struct Case {
    const char* what;
    bool temporaryBlocked;
  };
  // A folder in place of the save: the rename over it fails, or with the temporary name taken
  // too, the write in place does.
  for (const Case c : {Case{"rename refused", false}, Case{"both opens refused", true}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directory(kSaveFileName);
    if (c.temporaryBlocked) std::filesystem::create_directory(temporary);
    saveRecord = DefaultSaveRecord();
    OpenKitLog();
    WriteSaveData();
    CloseKitLog();
    EXPECT_EQ(LinesWith(ReadFileBytes("Log.txt"), "not written"), 1);
    EXPECT_TRUE(std::filesystem::is_directory(kSaveFileName));
    EXPECT_EQ(std::filesystem::is_directory(temporary), c.temporaryBlocked);
    EXPECT_FALSE(std::filesystem::is_regular_file(temporary));
    std::filesystem::remove(kSaveFileName);
    std::filesystem::remove(temporary);
  }
}

// A save that is there but cannot be read keeps the player's progress: the run goes on with the
// defaults, says why in the log, and no later save writes over the file.
TEST_F(SaveFile, SaveThatCannotBeReadIsNeverReplaced) {
  struct Case {
    const char* what;
    bool needsNonRoot;
    void (*make)();
    bool (*untouched)();
  };
  static const std::string progress = Stored([] {
    SaveRecord r = DefaultSaveRecord();
    r.stagesUnlocked = 3;
    return r;
  }());
  const Case cases[] = {
      {"a link that loops", false, [] { std::filesystem::create_symlink(kSaveFileName, kSaveFileName); },
       [] { return std::filesystem::read_symlink(kSaveFileName) == kSaveFileName; }},
      {"a folder in its place", false, [] { std::filesystem::create_directory(kSaveFileName); },
       [] { return std::filesystem::is_directory(kSaveFileName); }},
      {"a file nobody may read", true,
       [] {
         WriteFileBytes(kSaveFileName, progress);
         chmod(kSaveFileName, 0200);
       },
       [] {
         chmod(kSaveFileName, 0600);
         return ReadFileBytes(kSaveFileName) == progress;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsNonRoot && geteuid() == 0) continue;  // root reads any file
    saveFileUnreadable = false;
    saveRecord = SaveRecord{};
    c.make();
    ASSERT_FALSE(CanRead(kSaveFileName));
    OpenKitLog();
    LoadSaveData();
    EXPECT_EQ(EncodeSaveRecord(saveRecord), EncodeSaveRecord(DefaultSaveRecord()));
    EXPECT_EQ(padMaskPause, 0x1000);
    // Progress made in this run is saved nowhere, and the options menu's reload shows defaults.
    stagesUnlocked = 2;
    WriteSaveData();
    LoadSaveData();
    EXPECT_EQ(stagesUnlocked, 0);
    CloseKitLog();
    EXPECT_TRUE(c.untouched());
    EXPECT_FALSE(std::filesystem::exists(std::string(kSaveFileName) + ".tmp"));
    const std::string log = ReadFileBytes("Log.txt");
    EXPECT_EQ(LinesWith(log, "cannot be read"), 2) << log;  // one for each load
    EXPECT_EQ(LinesWith(log, "left as it is"), 1) << log;
    std::filesystem::remove_all(kSaveFileName);
  }
}

// Even when the file turns readable later in the run, that run's saves leave it alone.
TEST_F(SaveFile, SaveFoundUnreadableStaysUntouchedForTheWholeRun) {
  std::filesystem::create_symlink(kSaveFileName, kSaveFileName);
  LoadSaveData();
  ASSERT_TRUE(saveFileUnreadable);
  std::filesystem::remove(kSaveFileName);
  SaveRecord r = DefaultSaveRecord();
  r.stagesUnlocked = 3;
  WriteFileBytes(kSaveFileName, Stored(r));
  stagesUnlocked = 1;
  WriteSaveData();
  EXPECT_EQ(ReadFileBytes(kSaveFileName), Stored(r));
  std::filesystem::remove(kSaveFileName);
  LoadSaveData();  // even a save gone missing is not made again
  EXPECT_FALSE(std::filesystem::exists(kSaveFileName));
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
