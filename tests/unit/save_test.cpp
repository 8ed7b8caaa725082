#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include <sys/wait.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/log.h"
#include "shell/save.h"
#include "state/input.h"
#include "state/run_values.h"
#include "tests/support/capped_child.h"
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
    saveReadThisRun = false;
    saveDiskStepHook = nullptr;
    ResetRunGlobals();
  }
  void TearDown() override {
    CloseKitLog();
    saveFileUnreadable = false;
    saveReadThisRun = false;
    saveDiskStepHook = nullptr;
  }
  TempWorkingDir dir;
};

std::string Stored(const SaveRecord& r) { return ExpandLineFeeds(EncodeSaveRecord(r)); }

const std::string kTemporary = std::string(kSaveFileName) + ".tmp";
const std::string kBad = std::string(kSaveFileName) + ".bad";

// The live copies as the record has them, as a run that loaded it would.
void SetLive(const SaveRecord& r) {
  saveRecord = r;
  padMaskAttack = r.padMaskAttack;
  padMaskJump = r.padMaskJump;
  padMaskProjectile = r.padMaskProjectile;
  padMaskSpecial = r.padMaskSpecial;
  padMaskPause = r.padMaskPause;
  stagesUnlocked = r.stagesUnlocked;
}

// What a new run's first load gives.
SaveRecord LoadAtStart() {
  saveReadThisRun = false;
  saveFileUnreadable = false;
  saveRecord = SaveRecord{};
  LoadSaveData();
  return saveRecord;
}

static_assert(sizeof(SaveRecord) == kSaveBytes, "the record is its 92 words and nothing else");
// Compared as memory, without the file's encoding, naming the first word that differs.
testing::AssertionResult SameRecord(const SaveRecord& a, const SaveRecord& b) {
  int wa[kSaveWords], wb[kSaveWords];
  std::memcpy(wa, &a, sizeof wa);
  std::memcpy(wb, &b, sizeof wb);
  for (int i = 0; i < kSaveWords; ++i)
    if (wa[i] != wb[i]) return testing::AssertionFailure() << "word " << i << ": " << wa[i] << " vs " << wb[i];
  return testing::AssertionSuccess();
}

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
    SaveRecord expected = DefaultSaveRecord();
    c.set(expected);
    SetLive(expected);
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

// After the run's first load, a short file keeps the words it does not reach, byte for byte.
TEST_F(SaveFile, ShortFileAtALaterLoadKeepsWordsItDoesNotReach) {
  SaveRecord r = DefaultSaveRecord();
  r.stagesUnlocked = 3;
  r.screenSize = 1;
  WriteFileBytes(kSaveFileName, Stored(r));
  LoadSaveData();
  WriteFileBytes(kSaveFileName, std::string("\x01\x00", 2));
  LoadSaveData();
  EXPECT_EQ(padMaskAttack, 0x01);
  EXPECT_EQ(padMaskJump, 0x10);
  EXPECT_EQ(stagesUnlocked, 3);
  EXPECT_EQ(saveRecord.screenSize, 1);
  EXPECT_EQ(ReadFileBytes(kSaveFileName), std::string("\x01\x00", 2)) << "a later load writes nothing";
  EXPECT_FALSE(std::filesystem::exists(kBad));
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
      {"temporary name taken by a folder", false, [] { std::filesystem::create_directory(kTemporary); },
       [] { std::filesystem::remove(kTemporary); }},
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
    ASSERT_FALSE(CanCreate(kTemporary));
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
  struct Case {
    const char* what;
    bool temporaryBlocked;
  };
  // A folder in place of the save: the rename over it fails, or with the temporary name taken
  // too, the write in place does.
  for (const Case c : {Case{"rename refused", false}, Case{"both opens refused", true}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directory(kSaveFileName);
    if (c.temporaryBlocked) std::filesystem::create_directory(kTemporary);
    saveRecord = DefaultSaveRecord();
    OpenKitLog();
    WriteSaveData();
    CloseKitLog();
    EXPECT_EQ(LinesWith(ReadFileBytes("Log.txt"), "not written"), 1);
    EXPECT_TRUE(std::filesystem::is_directory(kSaveFileName));
    EXPECT_EQ(std::filesystem::is_directory(kTemporary), c.temporaryBlocked);
    EXPECT_FALSE(std::filesystem::is_regular_file(kTemporary));
    std::filesystem::remove(kSaveFileName);
    std::filesystem::remove(kTemporary);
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
    saveReadThisRun = false;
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
    EXPECT_FALSE(std::filesystem::exists(kTemporary));
    const std::string log = ReadFileBytes("Log.txt");
    EXPECT_EQ(LinesWith(log, "cannot be read"), 1) << log;
    EXPECT_EQ(LinesWith(log, "not read again"), 1) << log;
    EXPECT_EQ(LinesWith(log, "left as it is"), 1) << log;
    std::filesystem::remove_all(kSaveFileName);
  }
}

// A save that leads to anything but a regular file (a pipe here; a device alike) is never
// written into nor replaced, even when the run did not find it so at start: the safe write leaves
// it alone and says why. Saved in a child with an alarm, so that a save that waits on the pipe
// ends the test.
TEST_F(SaveFile, SaveThatIsNotARegularFileIsLeftAlone) {
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  std::filesystem::create_symlink("pipe", kSaveFileName);
  const testing_support::ChildEnd end = testing_support::RunInChild([] {
    alarm(10);
    OpenKitLog();
    saveReadThisRun = true;
    stagesUnlocked = 2;
    WriteSaveData();
    CloseKitLog();
    return 0;
  });
  ASSERT_TRUE(end.exited) << "ended by " << end.signal;
  EXPECT_TRUE(std::filesystem::is_fifo("pipe"));
  EXPECT_EQ(std::filesystem::read_symlink(kSaveFileName), "pipe");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("pipe.tmp")));
  const std::string log = ReadFileBytes("Log.txt");
  EXPECT_EQ(LinesWith(log, "save: savedata.dat not written: not a regular file; the previous file is kept"), 1) << log;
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
  EXPECT_FALSE(std::filesystem::exists(kTemporary));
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
  EXPECT_FALSE(std::filesystem::exists(kTemporary, ec));
  std::filesystem::current_path(dir.path(), ec);
}

// The record's bytes, put at the offsets of the file's layout by hand: a word written at another
// word's place, or two words swapped, shows here even when writing and reading agree.
struct HandBuiltRecord {
  std::string bytes = std::string(kSaveBytes, '\0');
  void Put(int offset, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int k = 0; k < 4; ++k) bytes[offset + k] = static_cast<char>(u >> (8 * k));
  }
  // As the file stores it: a carriage return before every line feed.
  std::string StoredForm() const {
    std::string out;
    for (char b : bytes) {
      if (b == '\x0A') out.push_back('\x0D');
      out.push_back(b);
    }
    return out;
  }
};

// Every field with a value no other field has; a few of them hold the byte 0x0A.
SaveRecord DistinctRecord() {
  SaveRecord r{};
  r.padMaskAttack = 0x0101;
  r.padMaskJump = 0x0202;
  r.padMaskProjectile = 0x0303;
  r.padMaskSpecial = 0x0404;
  r.padMaskPause = 0x0505;
  r.stagesUnlocked = 0x0606;
  for (int t = 0; t < 2; ++t)
    for (int k = 0; k < 6; ++k) {
      DateTimeRecord& d = (t == 0 ? r.clearDates : r.bossRushDates)[k];
      const int base = 0x10000 * (t + 1) + 0x100 * (k + 1);
      d = {base + 1, base + 2, base + 3, base + 4, base + 5, base + 6};
    }
  r.clearDates[1].day = 10;
  for (int k = 0; k < 6; ++k) {
    r.clearLives[k] = -(0x300 + k);
    r.bossRushTimes[k] = 0x40000 + k;
  }
  r.bossRushTimes[2] = 2570;  // 0x0A 0x0A
  r.fullScreen = 0x5A5A;
  r.screenSize = 0x6B6B;
  return r;
}

HandBuiltRecord DistinctRecordBytes() {
  HandBuiltRecord h;
  h.Put(0, 0x0101);
  h.Put(4, 0x0202);
  h.Put(8, 0x0303);
  h.Put(12, 0x0404);
  h.Put(16, 0x0505);
  h.Put(20, 0x0606);
  const int tableOffset[2] = {24, 168};
  for (int t = 0; t < 2; ++t)
    for (int k = 0; k < 6; ++k)
      for (int field = 0; field < 6; ++field)  // year, month, day, hour, minute, second
        h.Put(tableOffset[t] + 24 * k + 4 * field, 0x10000 * (t + 1) + 0x100 * (k + 1) + field + 1);
  h.Put(24 + 24 * 1 + 8, 10);
  for (int k = 0; k < 6; ++k) {
    h.Put(312 + 4 * k, -(0x300 + k));
    h.Put(336 + 4 * k, 0x40000 + k);
  }
  h.Put(336 + 8, 2570);
  h.Put(360, 0x5A5A);
  h.Put(364, 0x6B6B);
  return h;
}

TEST_F(SaveFile, EveryFieldIsAtItsOffset) {
  const HandBuiltRecord hand = DistinctRecordBytes();
  const std::string stored = hand.StoredForm();
  ASSERT_EQ(stored.size(), 368u + 3);
  EXPECT_EQ(stored.substr(56, 5), std::string("\x0D\x0A\x00\x00\x00", 5));  // the second clear's day
  WriteFileBytes(kSaveFileName, stored);
  LoadSaveData();
  EXPECT_TRUE(SameRecord(saveRecord, DistinctRecord()));
  EXPECT_EQ(padMaskPause, 0x0505);
  EXPECT_EQ(stagesUnlocked, 0x0606);
  std::filesystem::remove(kSaveFileName);
  SetLive(DistinctRecord());
  WriteSaveData();
  EXPECT_EQ(ReadFileBytes(kSaveFileName), stored);

  // The defaults of a first start, byte by byte.
  HandBuiltRecord defaults;
  for (auto [offset, value] : {std::pair{0, 0x40}, {4, 0x10}, {8, 0x20}, {12, 0x80}, {16, 0x1000}})
    defaults.Put(offset, value);
  for (int k = 0; k < 6; ++k) {
    defaults.Put(312 + 4 * k, -99);
    defaults.Put(336 + 4 * k, 359999);
  }
  std::filesystem::remove(kSaveFileName);
  EXPECT_TRUE(SameRecord(LoadAtStart(), DefaultSaveRecord()));
  EXPECT_EQ(ReadFileBytes(kSaveFileName), defaults.bytes);
  WriteFileBytes(kSaveFileName, defaults.bytes);
  SetLive(DistinctRecord());
  EXPECT_TRUE(SameRecord(LoadAtStart(), DefaultSaveRecord()));
  EXPECT_EQ(padMaskSpecial, 0x80);
}

// A save that ends before its record does (what an interrupted write leaves) is no save: the first
// load of the run gives the defaults, never zeros, says so, and keeps what the file held beside it.
TEST_F(SaveFile, ShortSaveAtStartRunsOnTheDefaultsAndIsKeptBesideIt) {
  SaveRecord progress = DefaultSaveRecord();
  progress.stagesUnlocked = 3;
  progress.clearDates[0].day = 10;
  const std::string full = Stored(progress);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"12 bytes", full.substr(0, 12)},
      {"one byte short", Stored(DefaultSaveRecord()).substr(0, 367)},
      {"368 stored bytes holding 367 record bytes", full.substr(0, 368)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(kBad);
    WriteFileBytes(kSaveFileName, c.bytes);
    OpenKitLog();
    EXPECT_TRUE(SameRecord(LoadAtStart(), DefaultSaveRecord()));
    EXPECT_EQ(padMaskSpecial, 0x80);
    EXPECT_EQ(padMaskPause, 0x1000);
    EXPECT_EQ(stagesUnlocked, 0);
    // The defaults replace it at once, so every later load of the run reads them too.
    EXPECT_EQ(ReadFileBytes(kSaveFileName), Stored(DefaultSaveRecord()));
    EXPECT_EQ(std::filesystem::exists(kBad), !c.bytes.empty());
    if (!c.bytes.empty()) {
      EXPECT_EQ(ReadFileBytes(kBad), c.bytes);
    }
    saveRecord = SaveRecord{};
    LoadSaveData();
    EXPECT_TRUE(SameRecord(saveRecord, DefaultSaveRecord()));
    stagesUnlocked = 1;
    WriteSaveData();
    CloseKitLog();
    EXPECT_TRUE(SameRecord(LoadAtStart(), [] {
      SaveRecord r = DefaultSaveRecord();
      r.stagesUnlocked = 1;
      return r;
    }()));
    if (!c.bytes.empty()) {
      EXPECT_EQ(ReadFileBytes(kBad), c.bytes) << "a save never writes over the kept copy";
    }
    const std::string log = ReadFileBytes("Log.txt");
    EXPECT_EQ(LinesWith(log, c.bytes.empty() ? "is empty: running on the defaults" : "kept as savedata.dat.bad"), 1)
        << log;
  }
}

// When the short file cannot be kept beside it, it is not replaced: the run goes on with the
// defaults and saves nothing over it. A linked save whose name is as long as a name may be leaves no
// room for the kept copy's, whoever runs the game.
TEST_F(SaveFile, ShortSaveThatCannotBeKeptIsLeftAlone) {
  const std::string bytes = Stored(DefaultSaveRecord()).substr(0, 40);
  const std::string longest(NAME_MAX - 2, 's');
  WriteFileBytes(longest, bytes);
  std::filesystem::create_symlink(longest, kSaveFileName);
  OpenKitLog();
  EXPECT_TRUE(SameRecord(LoadAtStart(), DefaultSaveRecord()));
  stagesUnlocked = 2;
  WriteSaveData();
  LoadSaveData();
  EXPECT_TRUE(SameRecord(saveRecord, DefaultSaveRecord())) << "the options menu's reload shows the defaults";
  CloseKitLog();
  EXPECT_EQ(ReadFileBytes(kSaveFileName), bytes);
  EXPECT_TRUE(std::filesystem::is_symlink(kSaveFileName));
  const std::string log = ReadFileBytes("Log.txt");
  EXPECT_EQ(LinesWith(log, "cannot be kept as " + longest + ".bad (File name too long)"), 1) << log;
  EXPECT_EQ(LinesWith(log, "left as it is"), 1) << log;
}

// A copy kept by an earlier start is never written over: each new one takes the next free name,
// and the log names the one it took. A folder by a kept copy's name is passed over like a file.
TEST_F(SaveFile, EachShortSaveIsKeptUnderANameOfItsOwn) {
  struct Case {
    const char* what;
    std::vector<std::string> taken;  // names already there, each holding its own name (or a folder)
    std::string expected;
  };
  const Case cases[] = {
      {"the first", {}, kBad},
      {"after one kept copy", {kBad}, kBad + ".2"},
      {"after a folder by the first name", {kBad + "/"}, kBad + ".2"},
      {"after three", {kBad, kBad + ".2", kBad + ".3"}, kBad + ".4"},
      {"in a gap", {kBad, kBad + ".3"}, kBad + ".2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    for (const std::string& name : c.taken) {
      if (name.back() == '/')
        std::filesystem::create_directory(name);
      else
        WriteFileBytes(name, name);
    }
    const std::string bytes = Stored(DefaultSaveRecord()).substr(0, 50);
    WriteFileBytes(kSaveFileName, bytes);
    OpenKitLog();
    EXPECT_TRUE(SameRecord(LoadAtStart(), DefaultSaveRecord()));
    CloseKitLog();
    EXPECT_EQ(ReadFileBytes(c.expected), bytes);
    for (const std::string& name : c.taken)
      if (name.back() != '/') {
        EXPECT_EQ(ReadFileBytes(name), name) << "an earlier kept copy changed";
      }
    EXPECT_EQ(ReadFileBytes(kSaveFileName), Stored(DefaultSaveRecord()));
    const std::string log = ReadFileBytes("Log.txt");
    EXPECT_EQ(LinesWith(log, "kept as " + c.expected + ", running on the defaults"), 1) << log;
  }
}

// Saving never widens who may read or write the save: the new file has the permission bits of the
// one it replaces, including the short save it was kept in place of. A first save gets the usual
// ones (the umask's).
TEST_F(SaveFile, SaveKeepsThePermissionsOfTheFileItReplaces) {
  const mode_t umaskNow = umask(022);
  umask(umaskNow);
  const std::string full = Stored(DefaultSaveRecord());
  struct Case {
    const char* what;
    std::string bytes;  // the save found at start; none when empty and mode is 0
    mode_t mode;
    mode_t expected;
  };
  const Case cases[] = {
      {"private", full, 0600, 0600},
      {"read-only", full, 0444, 0444},
      {"group-readable", full, 0640, 0640},
      {"open to all", full, 0666, 0666},
      {"a private short save", full.substr(0, 30), 0600, 0600},
      {"a private empty save", "", 0600, 0600},
      {"none", "", 0, static_cast<mode_t>(0666 & ~umaskNow)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    if (c.mode != 0) {
      WriteFileBytes(kSaveFileName, c.bytes);
      ASSERT_EQ(chmod(kSaveFileName, c.mode), 0);
    }
    LoadAtStart();
    stagesUnlocked = 2;
    WriteSaveData();
    struct stat st;
    ASSERT_EQ(stat(kSaveFileName, &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.expected) << std::oct << (st.st_mode & 07777);
    EXPECT_EQ(LoadAtStart().stagesUnlocked, 2) << "the save went through";
  }
}

// Whatever is found under the temporary file's name is never written through: a save makes a new
// file, and nothing that name pointed at changes.
TEST_F(SaveFile, TemporaryFileIsAlwaysMadeNew) {
  struct Case {
    const char* what;
    void (*make)();
  };
  const Case cases[] = {
      {"a link to another file", [] { std::filesystem::create_symlink("victim", kTemporary); }},
      {"a link to nothing yet", [] { std::filesystem::create_symlink("elsewhere", kTemporary); }},
      {"a second name of another file", [] { std::filesystem::create_hard_link("victim", kTemporary); }},
      {"a leftover of an interrupted save", [] { WriteFileBytes(kTemporary, "leftover"); }},
  };
  SaveRecord r = DefaultSaveRecord();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes("victim", "not a save");
    WriteFileBytes(kSaveFileName, Stored(r));
    c.make();
    r.stagesUnlocked += 1;
    SetLive(r);
    WriteSaveData();
    EXPECT_EQ(ReadFileBytes("victim"), "not a save");
    EXPECT_FALSE(std::filesystem::exists("elsewhere"));
    EXPECT_FALSE(std::filesystem::is_symlink(kSaveFileName));
    EXPECT_EQ(ReadFileBytes(kSaveFileName), Stored(r));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(kTemporary)));
  }
}

// A save that is a link is read and written where it leads, and stays a link.
TEST_F(SaveFile, LinkedSaveIsWrittenWhereItLeads) {
  struct Case {
    const char* what;
    std::filesystem::path target;
    void (*link)();
  };
  const Case cases[] = {
      {"a link into a folder", "kept/save.dat",
       [] { std::filesystem::create_symlink("kept/save.dat", kSaveFileName); }},
      {"a link to a link", "kept/save.dat",
       [] {
         std::filesystem::create_symlink("save.dat", "kept/middle");
         std::filesystem::create_symlink("kept/middle", kSaveFileName);
       }},
      {"an absolute link", std::filesystem::current_path() / "kept/save.dat",
       [] { std::filesystem::create_symlink(std::filesystem::current_path() / "kept/save.dat", kSaveFileName); }},
  };
  for (const Case& c : cases) {
    for (bool targetThere : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (targetThere ? "" : ", leading nowhere yet"));
      std::filesystem::create_directory("kept");
      c.link();
      SaveRecord r = DefaultSaveRecord();
      r.stagesUnlocked = 2;
      if (targetThere) WriteFileBytes(c.target, Stored(r));
      const SaveRecord loaded = LoadAtStart();
      EXPECT_EQ(loaded.stagesUnlocked, targetThere ? 2 : 0);
      stagesUnlocked = 4;
      WriteSaveData();
      EXPECT_TRUE(std::filesystem::is_symlink(kSaveFileName));
      EXPECT_EQ(LoadAtStart().stagesUnlocked, 4);
      EXPECT_EQ(ReadFileBytes(c.target).size(), 368u);
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(kTemporary)));
      EXPECT_FALSE(std::filesystem::exists("kept/save.dat.tmp"));
      std::filesystem::remove_all("kept");
      std::filesystem::remove(kSaveFileName);
    }
  }
}

// A full disk: the log says whether a previous save is still there, and a save written in place
// that did not get through is not left behind as a new short file.
TEST_F(SaveFile, FullDiskIsLoggedAsItIs) {
  struct Case {
    const char* what;
    bool saveThere, inPlace;
    const char* said;
  };
  const Case cases[] = {
      {"with a save", true, false, "not written: File too large; the previous file is kept"},
      {"first start", false, false, "there is still no save file"},
      {"in place, with a save", true, true, "written in place only in part"},
      {"in place, first start", false, true, "there is still no save file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(kSaveFileName);
    std::filesystem::remove(kTemporary);
    if (c.saveThere) WriteFileBytes(kSaveFileName, Stored(DefaultSaveRecord()));
    if (c.inPlace) std::filesystem::create_directory(kTemporary);
    OpenKitLog();
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 300;  // room for the log, not for a save
    setrlimit(RLIMIT_FSIZE, &small);
    LoadAtStart();
    stagesUnlocked = 3;
    WriteSaveData();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    CloseKitLog();
    // A first start fails twice: when the load makes the save and when the game saves.
    const int lines = c.saveThere ? 1 : 2;
    const std::string log = ReadFileBytes("Log.txt");
    EXPECT_EQ(LinesWith(log, "save: "), lines) << log;
    EXPECT_EQ(LinesWith(log, c.said), lines) << log;
    EXPECT_EQ(LinesWith(log, "kept"), c.saveThere && !c.inPlace ? 1 : 0) << log;
    EXPECT_EQ(std::filesystem::exists(kSaveFileName), c.saveThere);
    EXPECT_FALSE(std::filesystem::is_regular_file(kTemporary));
  }
}

// Stops a child process just before its n-th change of the disk during a load or save, for every n
// until it gets through. Each stop is a kill: nothing of the child's runs after it.
class Interrupted : public SaveFile {
 protected:
  static inline int killAt = 0;
  static inline int stepsTaken = 0;
  static void KillAtStep() {
    if (++stepsTaken == killAt) raise(SIGKILL);
  }
  // prepare() sets the folder up in this process; act() runs in the child; check() looks at the
  // folder after each kill. Gives the number of kills.
  int KillAtEachStep(const std::function<void()>& prepare, const std::function<void()>& act,
                     const std::function<void()>& check) {
    for (int n = 1; n <= 100; ++n) {
      for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
      prepare();
      const pid_t child = fork();
      if (child == 0) {
        killAt = n;
        stepsTaken = 0;
        saveDiskStepHook = KillAtStep;
        act();
        _exit(0);
      }
      int status = 0;
      if (child < 0 || waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "no child process";
        return 0;
      }
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return n - 1;
      if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
        ADD_FAILURE() << "the child ended otherwise: " << status;
        return 0;
      }
      SCOPED_TRACE("killed before step " + std::to_string(n));
      check();
    }
    ADD_FAILURE() << "the save never got through";
    return 0;
  }
};

// The stored bytes are the old save's or the new one's; written in place over a longer old form,
// the new one may still be followed by the old one's end, which a read never reaches.
testing::AssertionResult WholeSave(const std::string& bytes, const std::string& old, const std::string& fresh) {
  if (bytes == old || bytes == fresh) return testing::AssertionSuccess();
  if (bytes.size() == old.size() && bytes.size() > fresh.size() && bytes.compare(0, fresh.size(), fresh) == 0 &&
      bytes.compare(fresh.size(), std::string::npos, old, fresh.size()) == 0)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "neither save: " << bytes.size() << " bytes";
}

TEST_F(Interrupted, SaveLeavesTheOldOrTheNewFile) {
  SaveRecord oldRecord = DefaultSaveRecord();
  oldRecord.stagesUnlocked = 1;
  oldRecord.clearDates[0] = {2026, 10, 10, 10, 10, 10};  // five bytes longer stored
  SaveRecord newRecord = DefaultSaveRecord();
  newRecord.stagesUnlocked = 2;
  newRecord.clearLives[0] = 3;
  SaveRecord longer = newRecord;
  longer.bossRushDates[3] = {2027, 10, 10, 10, 10, 10};
  struct Case {
    const char* what;
    std::string file;  // where the save's bytes are
    void (*arrange)();
    SaveRecord before, after;
  };
  const Case cases[] = {
      {"safe write", kSaveFileName, [] {}, oldRecord, newRecord},
      {"a leftover temporary link", kSaveFileName, [] { std::filesystem::create_symlink("victim", kTemporary); },
       oldRecord, newRecord},
      {"a linked save", "kept/save.dat",
       [] {
         std::filesystem::create_directory("kept");
         std::filesystem::create_symlink("kept/save.dat", kSaveFileName);
       },
       oldRecord, newRecord},
      {"in place, to a shorter form", kSaveFileName, [] { std::filesystem::create_directory(kTemporary); }, oldRecord,
       newRecord},
      {"in place, to a longer form", kSaveFileName, [] { std::filesystem::create_directory(kTemporary); }, newRecord,
       longer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string old = Stored(c.before), fresh = Stored(c.after);
    const int kills = KillAtEachStep(
        [&] {
          c.arrange();
          WriteFileBytes("victim", "not a save");
          WriteFileBytes(c.file, old);
        },
        [&] {
          SetLive(c.after);
          saveReadThisRun = true;
          WriteSaveData();
        },
        [&] {
          EXPECT_TRUE(WholeSave(ReadFileBytes(c.file), old, fresh));
          EXPECT_EQ(ReadFileBytes("victim"), "not a save");
          // The next run loads one of them, and its first save gets through.
          const SaveRecord loaded = LoadAtStart();
          EXPECT_TRUE(SameRecord(loaded, c.before) || SameRecord(loaded, c.after));
          EXPECT_FALSE(std::filesystem::exists(kBad));
          SaveRecord third = c.after;
          third.stagesUnlocked = 4;
          SetLive(third);
          WriteSaveData();
          EXPECT_EQ(ReadFileBytes(c.file), Stored(third));
          EXPECT_TRUE(std::filesystem::is_symlink(kSaveFileName) == (c.file != kSaveFileName));
          EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(kTemporary)));
        });
    EXPECT_GE(kills, 5);
    EXPECT_EQ(ReadFileBytes(c.file), fresh);
  }
}

// A first start makes the save; a kill on the way leaves none or the defaults, and the next start
// runs on the defaults either way.
TEST_F(Interrupted, FirstStartLeavesNoSaveOrTheDefaults) {
  const int kills = KillAtEachStep([] {}, [] { LoadAtStart(); },
                                   [] {
                                     if (std::filesystem::exists(kSaveFileName)) {
                                       EXPECT_EQ(ReadFileBytes(kSaveFileName), Stored(DefaultSaveRecord()));
                                     }
                                     EXPECT_TRUE(SameRecord(LoadAtStart(), DefaultSaveRecord()));
                                     EXPECT_EQ(ReadFileBytes(kSaveFileName), Stored(DefaultSaveRecord()));
                                     EXPECT_FALSE(std::filesystem::exists(kBad));
                                   });
  EXPECT_GE(kills, 4);
}

// A short save replaced at start: at every kill, what it held is still there, as the save or as the
// kept copy, and the next start runs on the defaults.
TEST_F(Interrupted, ShortSaveIsNeverLostOnTheWayToTheDefaults) {
  const std::string shortSave = Stored(DefaultSaveRecord()).substr(0, 100);
  const int kills = KillAtEachStep(
      [&] { WriteFileBytes(kSaveFileName, shortSave); }, [] { LoadAtStart(); },
      [&] {
        const std::string save = ReadFileBytes(kSaveFileName);
        EXPECT_TRUE(save == shortSave || ReadFileBytes(kBad) == shortSave);
        EXPECT_TRUE(WholeSave(save, shortSave, Stored(DefaultSaveRecord())) || !std::filesystem::exists(kSaveFileName));
        EXPECT_TRUE(SameRecord(LoadAtStart(), DefaultSaveRecord()));
        EXPECT_EQ(ReadFileBytes(kBad), shortSave);
      });
  EXPECT_GE(kills, 5);
}

}  // namespace
