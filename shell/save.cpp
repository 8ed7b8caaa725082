#include "shell/save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/log.h"
#include "state/input.h"
#include "state/run_values.h"

SaveRecord saveRecord;
bool saveFileUnreadable = false;
bool saveReadThisRun = false;
void (*saveDiskStepHook)() = nullptr;

namespace {
// The record as its 92 words, in file order.
template <class Record, class Visit>
void ForEachWord(Record& r, Visit visit) {
  visit(r.padMaskAttack);
  visit(r.padMaskJump);
  visit(r.padMaskProjectile);
  visit(r.padMaskSpecial);
  visit(r.padMaskPause);
  visit(r.stagesUnlocked);
  for (auto* table : {&r.clearDates, &r.bossRushDates})
    for (auto& d : *table) {
      visit(d.year);
      visit(d.month);
      visit(d.day);
      visit(d.hour);
      visit(d.minute);
      visit(d.second);
    }
  for (auto& v : r.clearLives) visit(v);
  for (auto& v : r.bossRushTimes) visit(v);
  visit(r.fullScreen);
  visit(r.screenSize);
}

void Step() {
  if (saveDiskStepHook) saveDiskStepHook();
}

// The file the save's name leads to: the name itself, or the end of its chain of links, so that a
// linked save is written where it lives and stays a link. Empty when the chain goes round.
std::filesystem::path SaveTarget() {
  std::filesystem::path path = kSaveFileName;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) return path;
    const std::filesystem::path next = std::filesystem::read_symlink(path, ec);
    if (ec) return path;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return {};
}

// The permission bits of the file itself (not of a link's far end), when there is one.
std::optional<mode_t> PermissionsOf(const std::filesystem::path& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_mode & 0777;
}

// False with errno set when any call failed.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    Step();
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Flushes to the disk and closes even after a failure; false with the first failure's errno.
bool SyncAndClose(int fd, bool ok) {
  int error = ok ? 0 : errno;
  Step();
  if (fsync(fd) != 0 && error == 0) error = errno;
  Step();
  if (close(fd) != 0 && error == 0) error = errno;
  errno = error;
  return error == 0;
}

void RemoveQuietly(const std::filesystem::path& path) {
  const int error = errno;
  Step();
  unlink(path.c_str());
  errno = error;
}

// A new file, never one that is there already nor whatever a link by that name points to: a
// leftover of an interrupted save is removed first (a link itself, not its far end). Given the
// permissions of the save it replaces, it has them before it holds a byte, so a private save never
// becomes readable by others for being saved.
int CreateNewFile(const std::filesystem::path& path, std::optional<mode_t> permissions) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  const mode_t created = permissions ? 0600 : 0666;
  Step();
  int fd = open(path.c_str(), kFlags, created);
  if (fd < 0 && errno == EEXIST) {
    Step();
    if (unlink(path.c_str()) == 0) {
      Step();
      fd = open(path.c_str(), kFlags, created);
    }
  }
  if (fd >= 0 && permissions && fchmod(fd, *permissions) != 0) {
    const int error = errno;
    close(fd);
    unlink(path.c_str());
    errno = error;
    return -1;
  }
  return fd;
}

// Writes over the save without emptying it first, since the record's length is fixed: every moment
// of the write leaves the old bytes or the new ones at the front, and the excess of a longer old
// form is cut only once the new form is on the disk.
bool WriteInPlace(const std::filesystem::path& target, const std::string& stored, bool previous,
                  const char* temporaryError) {
  Step();
  const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    LogLine("save: %s not written: no temporary file beside it (%s) and the file itself failed too (%s)",
            kSaveFileName, temporaryError, std::strerror(errno));
    return false;
  }
  bool ok = WriteAll(fd, stored);
  if (ok) {
    Step();
    ok = fdatasync(fd) == 0;
  }
  if (ok) {
    Step();
    ok = ftruncate(fd, static_cast<off_t>(stored.size())) == 0;
  }
  if (SyncAndClose(fd, ok)) {
    LogLine("save: %s written in place, without the safe write: no temporary file beside it (%s)", kSaveFileName,
            temporaryError);
    return true;
  }
  const int error = errno;
  if (previous) {
    LogLine("save: %s written in place only in part (%s), with no temporary file beside it (%s): it may not read back",
            kSaveFileName, std::strerror(error), temporaryError);
  } else {
    RemoveQuietly(target);
    LogLine("save: %s not written: %s, with no temporary file beside it (%s); there is still no save file",
            kSaveFileName, std::strerror(error), temporaryError);
  }
  return false;
}

// Writes the stored bytes to a new temporary file beside the save, flushed to the disk, and only
// then renames it over the save: a crash or a full disk never leaves a short save behind.
// A folder that refuses new files still gets its save, written in place, rather than none.
// The new file keeps the permissions of the save it replaces, or those given for a save that was
// set aside just before; a first save gets the usual ones.
bool StoreSaveFile(const std::string& stored, std::optional<mode_t> permissions = std::nullopt) {
  const std::filesystem::path target = SaveTarget();
  if (target.empty()) {
    LogLine("save: %s not written: %s", kSaveFileName, std::strerror(ELOOP));
    return false;
  }
  const std::optional<mode_t> old = PermissionsOf(target);
  const bool previous = old.has_value();
  if (previous) permissions = old;
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  const int fd = CreateNewFile(temporary, permissions);
  if (fd < 0) return WriteInPlace(target, stored, previous, std::strerror(errno));
  if (SyncAndClose(fd, WriteAll(fd, stored))) {
    Step();
    if (std::rename(temporary.c_str(), target.c_str()) == 0) return true;
  }
  RemoveQuietly(temporary);
  LogLine("save: %s not written: %s; %s", kSaveFileName, std::strerror(errno),
          previous ? "the previous file is kept" : "there is still no save file");
  return false;
}

// Reads up to a record's worth of stored bytes over the record's current bytes, so whatever a
// short file does not reach keeps its value. Gives the number of record bytes read, or -1, with the
// record untouched, on a read error.
int ReadStoredRecord(std::FILE* f) {
  auto bytes = EncodeSaveRecord(saveRecord);
  int n = 0;
  int c;
  while (n < kSaveBytes && (c = std::fgetc(f)) != EOF) {
    if (c == 0x0D) {
      const int next = std::fgetc(f);
      if (next == 0x0A)
        c = 0x0A;
      else if (next != EOF)
        std::ungetc(next, f);
    }
    bytes[n++] = static_cast<std::uint8_t>(c);
  }
  if (std::ferror(f)) return -1;
  saveRecord = DecodeSaveRecord(bytes);
  return n;
}

// A save that is there but cannot be read still holds the player's progress: the run goes on
// with the defaults and never writes over it.
void LeaveUnreadableSaveAlone(int error) {
  saveFileUnreadable = true;
  saveRecord = DefaultSaveRecord();
  LogLine("save: %s cannot be read (%s): running on the defaults and leaving the file as it is", kSaveFileName,
          std::strerror(error));
}

// Renames the file to the first free one of "<name>.bad", "<name>.bad.2", "<name>.bad.3", ...: a copy
// set aside by an earlier start is someone's progress too, and is never written over. On failure,
// kept is the name the file could not be given.
bool SetAside(const std::filesystem::path& file, std::filesystem::path& kept) {
  constexpr int kMostCopies = 1000;
  for (int n = 1; n <= kMostCopies; ++n) {
    kept = file;
    kept += n == 1 ? std::string(".bad") : ".bad." + std::to_string(n);
    Step();
    if (renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EINVAL) {
      // A file system that cannot refuse to replace: the name is looked at first, which the
      // folder's lock makes safe, since no other copy of the game works in it meanwhile.
      if (PermissionsOf(kept)) continue;
      Step();
      return std::rename(file.c_str(), kept.c_str()) == 0;
    }
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

// A save that ends before its record does is what an interrupted write leaves behind: the words it
// lacks are not the player's, so the run starts from the defaults, as without a save. What it does
// hold is kept beside it; when it cannot be, the file is left alone for the whole run instead.
void ReplaceShortSave(int recordBytes) {
  saveRecord = DefaultSaveRecord();
  std::optional<mode_t> permissions;
  if (recordBytes == 0) {
    LogLine("save: %s is empty: running on the defaults", kSaveFileName);
  } else {
    const std::filesystem::path target = SaveTarget();
    permissions = PermissionsOf(target);
    std::filesystem::path kept = target;
    kept += ".bad";
    if (target.empty() || !SetAside(target, kept)) {
      saveFileUnreadable = true;
      LogLine("save: %s holds %d of the record's %d bytes: running on the defaults and leaving the file as it is,"
              " since it cannot be kept as %s (%s)",
              kSaveFileName, recordBytes, kSaveBytes, kept.filename().c_str(), std::strerror(errno));
      return;
    }
    LogLine("save: %s holds %d of the record's %d bytes: kept as %s, running on the defaults", kSaveFileName,
            recordBytes, kSaveBytes, kept.filename().c_str());
  }
  StoreSaveFile(ExpandLineFeeds(EncodeSaveRecord(saveRecord)), permissions);
}
}  // namespace

SaveRecord DefaultSaveRecord() {
  SaveRecord r{};
  r.padMaskAttack = kDefaultPadMaskAttack;
  r.padMaskJump = kDefaultPadMaskJump;
  r.padMaskProjectile = kDefaultPadMaskProjectile;
  r.padMaskSpecial = kDefaultPadMaskSpecial;
  r.padMaskPause = kDefaultPadMaskPause;
  for (int& v : r.clearLives) v = kWorstClearLives;
  for (int& v : r.bossRushTimes) v = kWorstBossRushTime;
  return r;
}

std::array<std::uint8_t, kSaveBytes> EncodeSaveRecord(const SaveRecord& record) {
  std::array<std::uint8_t, kSaveBytes> bytes{};
  int at = 0;
  ForEachWord(record, [&](const int& v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) bytes[at++] = static_cast<std::uint8_t>(u >> (8 * k));
  });
  return bytes;
}

SaveRecord DecodeSaveRecord(const std::array<std::uint8_t, kSaveBytes>& bytes) {
  SaveRecord record{};
  int at = 0;
  ForEachWord(record, [&](int& v) {
    std::uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= static_cast<std::uint32_t>(bytes[at++]) << (8 * k);
    v = static_cast<std::int32_t>(u);
  });
  return record;
}

std::string ExpandLineFeeds(const std::array<std::uint8_t, kSaveBytes>& bytes) {
  std::string stored;
  stored.reserve(kSaveBytes + 16);
  for (std::uint8_t b : bytes) {
    if (b == 0x0A) stored.push_back('\x0D');
    stored.push_back(static_cast<char>(b));
  }
  return stored;
}

void LoadSaveData() {
  const bool atStart = !saveReadThisRun;
  saveReadThisRun = true;
  if (saveFileUnreadable) {
    saveRecord = DefaultSaveRecord();
    LogLine("save: %s not read again, since it could not be read at start: running on the defaults", kSaveFileName);
  } else {
    errno = 0;
    std::FILE* f = std::fopen(kSaveFileName, "rb");
    if (!f && errno == ENOENT) {
      saveRecord = DefaultSaveRecord();
      if (StoreSaveFile(ExpandLineFeeds(EncodeSaveRecord(saveRecord)))) f = std::fopen(kSaveFileName, "rb");
    } else if (!f) {
      LeaveUnreadableSaveAlone(errno);
    }
    if (f) {
      errno = 0;
      const int n = ReadStoredRecord(f);
      const int error = errno;
      std::fclose(f);
      if (n < 0)
        LeaveUnreadableSaveAlone(error);
      else if (n < kSaveBytes && atStart)
        ReplaceShortSave(n);
    }
  }
  padMaskAttack = saveRecord.padMaskAttack;
  padMaskJump = saveRecord.padMaskJump;
  padMaskProjectile = saveRecord.padMaskProjectile;
  padMaskSpecial = saveRecord.padMaskSpecial;
  padMaskPause = saveRecord.padMaskPause;
  stagesUnlocked = saveRecord.stagesUnlocked;
}

void WriteSaveData() {
  saveRecord.padMaskAttack = padMaskAttack;
  saveRecord.padMaskJump = padMaskJump;
  saveRecord.padMaskProjectile = padMaskProjectile;
  saveRecord.padMaskSpecial = padMaskSpecial;
  saveRecord.padMaskPause = padMaskPause;
  saveRecord.stagesUnlocked = stagesUnlocked;
  if (saveFileUnreadable) {
    LogLine("save: %s left as it is, since it could not be used at start", kSaveFileName);
    return;
  }
  StoreSaveFile(ExpandLineFeeds(EncodeSaveRecord(saveRecord)));
}
