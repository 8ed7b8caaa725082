/*
 * Exercises the kit's small platform services through their public calls: numbered data-file
 * handles read one byte at a time, case-insensitive path lookup, a seedable random source, the
 * frame pacer's deadline grid, and the single-instance lock. Each file and lock test runs inside a
 * TempWorkingDir, so relative names resolve in a fresh folder. The lock tests point
 * XDG_RUNTIME_DIR at a chosen folder through RuntimeDirSetting, and use a forked LockHolder as the
 * competing copy. LockIsFree probes a lock from this process by opening the file again, so flock
 * sees a separate open file description.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/instance_lock.h"
#include "platform/core/pacer.h"
#include "platform/files.h"
#include "platform/random.h"
#include "tests/support/temp_dir.h"

using testing_support::TempWorkingDir;
using testing_support::WriteFileBytes;

namespace {

TEST(DataFiles, ReadsBytesThenFFAtTheEnd) {
  TempWorkingDir dir;
  WriteFileBytes("a.csv", std::string("1,\xFF\x00", 4));
  // A handle above zero means the file opened; zero is the failure value, as the missing-file
  // check below shows.
  const int h = OpenDataFile("a.csv", 0);
  ASSERT_GT(h, 0);
  // Masking with 0xFF compares only the low byte, so these checks hold whether the end comes back
  // as 0xFF or as a wider value such as -1 whose low byte is 0xFF.
  EXPECT_EQ(ReadDataFileByte(h) & 0xFF, '1');
  EXPECT_EQ(ReadDataFileByte(h) & 0xFF, ',');
  EXPECT_EQ(ReadDataFileByte(h) & 0xFF, 0xFF);  // a data byte 0xFF
  EXPECT_EQ(ReadDataFileByte(h) & 0xFF, 0x00);
  EXPECT_EQ(ReadDataFileByte(h) & 0xFF, 0xFF);  // the end
  EXPECT_EQ(ReadDataFileByte(h) & 0xFF, 0xFF);
  EXPECT_EQ(CloseDataFile(h), 0);
  EXPECT_EQ(ReadDataFileByte(h) & 0xFF, 0xFF) << "a closed handle reads as the end";
  EXPECT_EQ(OpenDataFile("missing.csv", 0), 0);
  // Handle 0, a negative handle and one past kMaxDataFiles must all read as the end rather than
  // touch any slot.
  for (int bad : {0, -1, kMaxDataFiles + 1}) EXPECT_EQ(ReadDataFileByte(bad) & 0xFF, 0xFF);
}

TEST(DataFiles, AtMost512OpenAndNeverHandleZero) {
  TempWorkingDir dir;
  WriteFileBytes("f", "x");
  std::vector<int> handles;
  // Fills every slot; each handle is checked to be non-zero, so handle 0 is never handed out even
  // when the table is nearly full.
  for (int i = 0; i < kMaxDataFiles; ++i) {
    const int h = OpenDataFile("f", 0);
    ASSERT_NE(h, 0) << i;
    handles.push_back(h);
  }
  EXPECT_EQ(OpenDataFile("f", 0), 0) << "the 513th open fails";
  CloseDataFile(handles[7]);
  // With all other slots taken, the closed one is the only free slot, so reopening must land on
  // it.
  EXPECT_EQ(OpenDataFile("f", 0), handles[7]) << "a freed handle is used again";
  for (int h : handles) CloseDataFile(h);
}

TEST(DataFiles, PathsResolveCaseInsensitivelyWhenTheExactOneIsMissing) {
  TempWorkingDir dir;
  std::filesystem::create_directories("Dat/System");
  WriteFileBytes("Dat/System/Title.JPG", "j");
  WriteFileBytes("dat2", "d");
  // The lookup matches each component without regard to case when the exact spelling is missing,
  // and returns the spelling found on disk.
  EXPECT_EQ(ResolveDataPath("dat/system/title.jpg"), "Dat/System/Title.JPG");
  EXPECT_EQ(ResolveDataPath("Dat/System/Title.JPG"), "Dat/System/Title.JPG");
  // With no match at all the path comes back as given, so a later open fails under the caller's
  // own name.
  EXPECT_EQ(ResolveDataPath("dat/system/none.jpg"), "dat/system/none.jpg");
  // The leading ./ stays as written; only the file name takes the disk's spelling.
  EXPECT_EQ(ResolveDataPath("./DAT2"), "./dat2");
  const int h = OpenDataFile("DAT/system/title.jpg", 0);
  ASSERT_NE(h, 0);
  EXPECT_EQ(ReadDataFileByte(h), 'j');
  CloseDataFile(h);
}

TEST(Random, StaysInRangeAndReachesBothEnds) {
  // With max 0 only 0 may appear, so seen holds one key; 20000 draws average about 35 per value
  // even for 576, so every value in 0..max is expected to appear.
  SeedRandom(42);
  for (int max : {0, 1, 2, 4, 30, 576}) {
    std::map<int, int> seen;
    for (int i = 0; i < 20000; ++i) {
      const int v = RandomUpTo(max);
      ASSERT_GE(v, 0);
      ASSERT_LE(v, max);
      ++seen[v];
    }
    EXPECT_EQ(static_cast<int>(seen.size()), max + 1) << max;
  }
  // A negative bound gives 0 rather than a negative value.
  EXPECT_EQ(RandomUpTo(-5), 0);
}

TEST(Random, SameSeedSameSequence) {
  std::vector<int> a, b;
  SeedRandom(7);
  for (int i = 0; i < 100; ++i) a.push_back(RandomUpTo(1000));
  SeedRandom(7);
  for (int i = 0; i < 100; ++i) b.push_back(RandomUpTo(1000));
  EXPECT_EQ(a, b);
  SeedRandom(8);
  std::vector<int> c;
  for (int i = 0; i < 100; ++i) c.push_back(RandomUpTo(1000));
  // A different seed must differ somewhere in the first 100 draws.
  EXPECT_NE(a, c);
}

TEST(Pacer, DeadlinesAdvanceByWholeTicksAndRestartAfterAStall) {
  using namespace std::chrono;
  kitcore::Pacer pacer;
  // A start 100 s past the clock's epoch keeps deadlines and stall arithmetic clear of time zero.
  const auto t0 = kitcore::Pacer::Clock::time_point{} + seconds(100);
  const auto tick = kitcore::Pacer::kTick;
  EXPECT_EQ(pacer.NextDeadline(t0), t0 + tick);
  // A frame that finished late by a few milliseconds does not push later deadlines back.
  EXPECT_EQ(pacer.NextDeadline(t0 + tick + milliseconds(5)), t0 + 2 * tick);
  // Sixty deadlines later the clock is exactly one second (to the nanosecond tick) on.
  kitcore::Pacer p2;
  auto d = t0;
  // Each deadline is fed back as the next now, so 60 steps accumulate any rounding in kTick; the 1
  // microsecond tolerance absorbs it.
  for (int i = 0; i < 60; ++i) d = p2.NextDeadline(d);
  EXPECT_LT(std::chrono::abs(d - (t0 + seconds(1))), microseconds(1));
  // A stall of more than 100 ms restarts from now instead of racing through missed frames.
  const auto late = t0 + 2 * tick + milliseconds(500);
  // The last deadline was t0 + 2 ticks; 500 ms past it is more than 100 ms, so the next deadline
  // is late + one tick, not t0 + 3 ticks.
  EXPECT_EQ(pacer.NextDeadline(late), late + tick);
}

// XDG_RUNTIME_DIR for one test, put back as it was afterwards.
class RuntimeDirSetting {
 public:
  explicit RuntimeDirSetting(const std::filesystem::path& dir) {
    // previous_ stays empty when the variable was unset, so the destructor removes it instead of
    // setting it to an empty string.
    if (const char* value = std::getenv("XDG_RUNTIME_DIR")) previous_ = value;
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  ~RuntimeDirSetting() {
    if (previous_)
      setenv("XDG_RUNTIME_DIR", previous_->c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }

 private:
  std::optional<std::string> previous_;
};

// True when another open file description can take the lock on `path` now.
bool LockIsFree(const std::string& path) {
  // A missing lock file counts as free, since nothing can hold it.
  const int fd = open(path.c_str(), O_RDWR);
  if (fd < 0) return true;
  // LOCK_NB makes a held lock fail at once instead of blocking; a lock taken here is let go by the
  // close.
  const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return free;
}

// Another copy: a child process that holds the lock until this object goes, and is waited for then.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int ready[2], done[2];
    // On a pipe failure pid_ stays -1 and holds_ false, so Holds reports false and the destructor
    // waits for nothing.
    if (pipe(ready) != 0) return;
    if (pipe(done) != 0) {
      close(ready[0]);
      close(ready[1]);
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(done[1]);
      const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
      // The child reports with one byte whether it took the lock, then blocks reading done until
      // the parent closes its write end and the read sees end of file.
      const char held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
      if (write(ready[1], &held, 1) == 1) {
        char c;
        // Retries a read cut short by a signal, so the child keeps the lock until told.
        while (read(done[0], &c, 1) < 0 && errno == EINTR) {
        }
      }
      // _exit skips the atexit handlers and stdio buffers copied from the parent, which would
      // otherwise run a second time.
      _exit(0);
    }
    close(ready[1]);
    close(done[0]);
    char held = 'n';
    // A failed fork, or a child that dies before writing, leaves holds_ false.
    if (pid_ > 0 && read(ready[0], &held, 1) == 1) holds_ = held == 'y';
    close(ready[0]);
    done_ = done[1];
  }
  ~LockHolder() {
    // Closing done first ends the child's read, so waitpid does not wait for ever; the lock goes
    // with the child's exit.
    if (done_ >= 0) close(done_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  bool Holds() const { return holds_; }

 private:
  pid_t pid_ = -1;
  int done_ = -1;
  bool holds_ = false;
};

// Either lock held by another copy refuses the start, and the refused start keeps neither.
TEST(InstanceLock, EitherLockRefusesASecondCopy) {
  TempWorkingDir dir;  // the game folder
  const std::filesystem::path run = dir.path() / "run";
  std::filesystem::create_directory(run);
  // Owner-only permissions make the runtime directory private; the second test shows that a shared
  // one yields no per-user path.
  std::filesystem::permissions(run, std::filesystem::perms::owner_all);
  RuntimeDirSetting runtime(run);
  const std::string caption = "Quorvane";
  const std::string folderLock = kitcore::FolderLockPath(caption), userLock = kitcore::UserLockPath(caption);
  EXPECT_EQ(userLock, (run / "Quorvane.lock").string());

  ASSERT_TRUE(kitcore::AcquireInstanceLock(caption));
  EXPECT_FALSE(LockIsFree(folderLock));
  EXPECT_FALSE(LockIsFree(userLock));
  kitcore::ReleaseInstanceLock();
  EXPECT_TRUE(LockIsFree(folderLock)) << "free again once the first copy ends";
  EXPECT_TRUE(LockIsFree(userLock));

  // For each lock in turn a child holds it and the start must fail; the other lock must then be
  // free, so a refused start has given back whatever it took before meeting the held one.
  for (const std::string& held : {folderLock, userLock}) {
    LockHolder other(held);
    ASSERT_TRUE(other.Holds()) << held;
    EXPECT_FALSE(kitcore::AcquireInstanceLock(caption)) << held;
    for (const std::string& another : {folderLock, userLock}) {
      if (another == held) continue;
      EXPECT_TRUE(LockIsFree(another)) << "the refused start still holds " << another;
    }
  }
}

// No per-user lock where other users could take it first; and a game folder that is the runtime
// directory itself holds one lock file, which must not refuse its own process.
TEST(InstanceLock, RuntimeDirectoryThatIsSharedOrTheGameFolder) {
  TempWorkingDir dir;
  {
    // The runtime directory is the working directory, so both lock paths name the same file and
    // the process must not refuse itself.
    RuntimeDirSetting runtime(dir.path());
    ASSERT_EQ(kitcore::UserLockPath("Quorvane"), (dir.path() / "Quorvane.lock").string());
    EXPECT_TRUE(kitcore::AcquireInstanceLock("Quorvane"));
    // The relative name resolves in the working directory, which here is the runtime directory.
    EXPECT_FALSE(LockIsFree("Quorvane.lock"));
    kitcore::ReleaseInstanceLock();
  }
  std::filesystem::create_directory("shared");
  // World-writable with the sticky bit, like a shared temporary folder, so other users could
  // create the lock file first.
  std::filesystem::permissions("shared", std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  RuntimeDirSetting runtime(dir.path() / "shared");
  // An empty path means no per-user lock is used.
  EXPECT_EQ(kitcore::UserLockPath("Quorvane"), "");
}

}  // namespace
