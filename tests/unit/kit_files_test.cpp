// The kit's one guarded way to open a file for reading, as every reader of a data file uses it, and
// its rename that never replaces.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/log.h"
#include "simulation/stage_map.h"
#include "state/run_values.h"
#include "tests/support/capped_child.h"
#include "tests/support/temp_dir.h"

using testing_support::ReadFileBytes;
using testing_support::RunInChild;
using testing_support::TempWorkingDir;
using testing_support::WriteFileBytes;

namespace {

struct Named {
  const char* name;
  int error;  // what opening it for reading gives
};

// Names in the working directory, one of each kind an open can meet; only "file" is a file.
std::vector<Named> MakeEveryKind() {
  WriteFileBytes("file", "1,2\n");
  mkfifo("pipe", 0600);
  std::filesystem::create_directory("folder");
  std::filesystem::create_symlink("/dev/zero", "zero");
  std::filesystem::create_symlink("pipe", "link to pipe");
  std::filesystem::create_symlink("loop", "loop");
  return {{"file", 0},
          {"pipe", files::kNotRegular},
          {"folder", files::kNotRegular},
          {"zero", files::kNotRegular},
          {"link to pipe", files::kNotRegular},
          {"loop", ELOOP},
          {"missing", ENOENT},
          {"file/inside", ENOTDIR}};
}

// Nothing but a regular file is opened, and nothing waits: a pipe nothing writes to would hold
// the reader on its open for ever. Each way in runs in a child with an alarm, so that one that
// does wait ends the test rather than hanging it.
TEST(GuardedOpen, OnlyARegularFileIsOpenedAndNothingWaits) {
  TempWorkingDir dir;
  const std::vector<Named> kinds = MakeEveryKind();
  for (const Named& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const testing_support::ChildEnd end = RunInChild([&] {
      alarm(10);
      const files::OpenedFile opened = files::OpenForReading(kind.name);
      if (opened.error != kind.error || static_cast<bool>(opened.file) != (kind.error == 0)) return 1;
      std::string bytes;
      if (files::ReadFileStart(kind.name, 3, bytes) != kind.error) return 2;
      if (bytes != (kind.error == 0 ? "1,2" : "")) return 3;
      OpenKitLog();
      const int handle = OpenDataFile(kind.name, 0);
      if ((handle != 0) != (kind.error == 0)) return 4;
      if (handle != 0 && (ReadDataFileByte(handle) != '1' || CloseDataFile(handle) != 0)) return 5;
      CloseKitLog();
      return 0;
    });
    ASSERT_TRUE(end.exited) << "ended by " << end.signal;
    EXPECT_EQ(end.code, 0);
    const std::string log = ReadFileBytes("Log.txt");
    if (kind.error == 0) {
      EXPECT_EQ(log, "");
    } else {
      EXPECT_EQ(log, "files: cannot open " + std::string(kind.name) + " (" + files::Why(kind.error) + ")\n");
    }
    std::filesystem::remove("Log.txt");
  }
}

// A map that is a pipe reads as a file that cannot be opened: the single empty field at (0, 0),
// the rest of the codes as the map before left them.
TEST(GuardedOpen, AMapThatIsAPipeReadsAsNoFile) {
  TempWorkingDir dir;
  std::filesystem::create_directory("dat");
  WriteFileBytes("dat/stage1.csv", "7,8\n9,10\n");
  scene = static_cast<int>(SceneId::Stage1);
  mapRows = 50;
  mapColumns = 300;
  LoadStageCsv();
  std::filesystem::remove("dat/stage1.csv");
  ASSERT_EQ(mkfifo("dat/stage1.csv", 0600), 0);
  const testing_support::ChildEnd end = RunInChild([] {
    alarm(10);
    LoadStageCsv();
    return TileCodes[0][0] == 0 && TileCodes[0][1] == 8 && TileCodes[1][0] == 9 ? 0 : 1;
  });
  ASSERT_TRUE(end.exited) << "ended by " << end.signal;
  EXPECT_EQ(end.code, 0);
}

// Whatever is there by the new name stays as it was; a free name takes the file.
TEST(RenameWithoutReplacing, NeverReplacesWhatIsThere) {
  TempWorkingDir dir;
  struct Case {
    const char* what;
    void (*make)();       // makes "to", or nothing
    bool (*untouched)();  // whether "to" is as it was made
  };
  const Case cases[] = {
      {"a file", [] { WriteFileBytes("to", "kept"); }, [] { return ReadFileBytes("to") == "kept"; }},
      {"a folder", [] { std::filesystem::create_directory("to"); }, [] { return std::filesystem::is_empty("to"); }},
      {"a link to nothing", [] { std::filesystem::create_symlink("nowhere", "to"); },
       [] { return std::filesystem::read_symlink("to") == "nowhere" && !std::filesystem::exists("nowhere"); }},
      {"nothing", [] {}, [] { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    WriteFileBytes("from", "moved");
    c.make();
    const bool taken = std::filesystem::exists(std::filesystem::symlink_status("to"));
    errno = 0;
    EXPECT_EQ(files::RenameWithoutReplacing("from", "to"), !taken);
    if (taken) {
      EXPECT_EQ(errno, EEXIST);
      EXPECT_EQ(ReadFileBytes("from"), "moved");
      EXPECT_TRUE(c.untouched());
    } else {
      EXPECT_FALSE(std::filesystem::exists("from"));
      EXPECT_EQ(ReadFileBytes("to"), "moved");
    }
  }
}

}  // namespace
