#include "shell/save.h"

#include <cerrno>
#include <optional>

#include "platform/files.h"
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

// Enough stored bytes for a whole record, each of its bytes a line feed stored as two, and one
// more to tell a carriage return at the end from one before a line feed.
constexpr std::size_t kMostStoredBytes = 2 * kSaveBytes + 1;

// Writes the stored bytes through the kit's safe write: a crash or a full disk never leaves a short
// save behind, and a folder that refuses new files still gets its save, written in place, rather
// than none. The new file keeps the permissions of the save it replaces, or those given for a save
// that was set aside just before; a first save gets the usual ones. Every failure goes to the log.
bool StoreSaveFile(const std::string& stored, std::optional<unsigned> permissions = std::nullopt) {
  const files::SafeWrite written = files::WriteFileSafely(kSaveFileName, stored, permissions, Step);
  const std::string noTemporary = written.temporaryError ? files::Why(written.temporaryError) : "";
  const std::string inPlaceTried =
      noTemporary.empty() ? "" : ", with no temporary file beside it (" + noTemporary + ")";
  switch (written.outcome) {
    case files::WriteOutcome::Replaced: break;
    case files::WriteOutcome::InPlace:
      LogLine("save: %s written in place, without the safe write: no temporary file beside it (%s)", kSaveFileName,
              noTemporary.c_str());
      break;
    case files::WriteOutcome::PartlyInPlace:
      LogLine("save: %s written in place only in part (%s)%s: it may not read back", kSaveFileName,
              files::Why(written.error).c_str(), inPlaceTried.c_str());
      return false;
    case files::WriteOutcome::NotWritten:
      LogLine("save: %s not written: %s%s; %s", kSaveFileName, files::Why(written.error).c_str(), inPlaceTried.c_str(),
              written.previous ? "the previous file is kept" : "there is still no save file");
      return false;
  }
  if (written.permissionsError)
    LogLine("save: %s written with permissions %03o, since it could not keep the %03o of the file it replaces (%s)",
            kSaveFileName, written.permissionsGot, written.permissionsAsked,
            files::Why(written.permissionsError).c_str());
  return true;
}

// Reads up to a record's worth of stored bytes over the record's current bytes, so whatever a
// short file does not reach keeps its value. Gives the number of record bytes read.
int ReadStoredRecord(const std::string& stored) {
  auto bytes = EncodeSaveRecord(saveRecord);
  int n = 0;
  for (std::size_t at = 0; n < kSaveBytes && at < stored.size(); ++at) {
    // A carriage return before a line feed is the line feed's; a lone one is a byte of its own.
    if (stored[at] == '\x0D' && at + 1 < stored.size() && stored[at + 1] == '\x0A') ++at;
    bytes[n++] = static_cast<std::uint8_t>(stored[at]);
  }
  saveRecord = DecodeSaveRecord(bytes);
  return n;
}

// A save that is there but cannot be read still holds the player's progress: the run goes on
// with the defaults and never writes over it.
void LeaveUnreadableSaveAlone(int error) {
  saveFileUnreadable = true;
  saveRecord = DefaultSaveRecord();
  LogLine("save: %s cannot be read (%s): running on the defaults and leaving the file as it is", kSaveFileName,
          files::Why(error).c_str());
}

// Renames the file to the first free one of "<name>.bad", "<name>.bad.2", "<name>.bad.3", ...: a copy
// set aside by an earlier start is someone's progress too, and is never written over. On failure,
// kept is the name the file could not be given.
bool SetAside(const std::string& file, std::string& kept) {
  constexpr int kMostCopies = 1000;
  for (int n = 1; n <= kMostCopies; ++n) {
    kept = file + (n == 1 ? std::string(".bad") : ".bad." + std::to_string(n));
    // Where the name must be looked at first, the folder's lock makes that safe: no other copy of
    // the game works in it meanwhile.
    if (files::RenameWithoutReplacing(file, kept, Step)) return true;
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

// A save that ends before its record does is what an interrupted write leaves behind: the words it
// lacks are not the player's, so the run starts from the defaults, as without a save. What it does
// hold is kept beside it, and the log names the place; when it cannot be, the file is left alone
// for the whole run instead.
void ReplaceShortSave(int recordBytes) {
  saveRecord = DefaultSaveRecord();
  std::optional<unsigned> permissions;
  if (recordBytes == 0) {
    LogLine("save: %s is empty: running on the defaults", kSaveFileName);
  } else {
    const std::string target = files::LinkTarget(kSaveFileName);
    permissions = files::PermissionsOf(target);
    std::string kept = target + ".bad";
    if (target.empty() || !SetAside(target, kept)) {
      const int error = target.empty() ? ELOOP : errno;
      saveFileUnreadable = true;
      LogLine(
          "save: %s holds %d of the record's %d bytes: running on the defaults and leaving the file as it is,"
          " since it cannot be kept as %s (%s)",
          kSaveFileName, recordBytes, kSaveBytes, kept.c_str(), files::Why(error).c_str());
      return;
    }
    LogLine("save: %s holds %d of the record's %d bytes: kept as %s, running on the defaults", kSaveFileName,
            recordBytes, kSaveBytes, kept.c_str());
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
    std::string stored;
    const int error = files::ReadFileStart(kSaveFileName, kMostStoredBytes, stored);
    bool read = error == 0;
    if (error == ENOENT) {
      saveRecord = DefaultSaveRecord();
      read = StoreSaveFile(ExpandLineFeeds(EncodeSaveRecord(saveRecord))) &&
             files::ReadFileStart(kSaveFileName, kMostStoredBytes, stored) == 0;
    } else if (error != 0) {
      LeaveUnreadableSaveAlone(error);
    }
    if (read) {
      const int n = ReadStoredRecord(stored);
      if (n < kSaveBytes && atStart) ReplaceShortSave(n);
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
