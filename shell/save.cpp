#include "shell/save.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/log.h"
#include "state/input.h"
#include "state/run_values.h"

SaveRecord saveRecord;
bool saveFileUnreadable = false;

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

std::FILE* OpenForWriting(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) f = std::fopen(path.c_str(), "wb");
  return f;
}

// Writes, flushes to the disk and closes; false when any step failed, with errno from that step.
bool WriteAndClose(std::FILE* f, const std::string& stored) {
  bool ok = std::fwrite(stored.data(), 1, stored.size(), f) == stored.size();
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  return std::fclose(f) == 0 && ok;
}

// Writes the stored bytes to a temporary file beside the save, flushed to the disk, and only
// then renames it over the save: a crash or a full disk never leaves a short save behind.
// A folder that refuses new files still gets its save, written in place, rather than none.
bool StoreSaveFile(const std::string& stored) {
  const std::string temporary = std::string(kSaveFileName) + ".tmp";
  if (std::FILE* f = OpenForWriting(temporary)) {
    if (WriteAndClose(f, stored) && std::rename(temporary.c_str(), kSaveFileName) == 0) return true;
    const int error = errno;
    std::remove(temporary.c_str());
    LogLine("save: %s not written: %s; the previous file is kept", kSaveFileName, std::strerror(error));
    return false;
  }
  const int temporaryError = errno;
  if (std::FILE* f = OpenForWriting(kSaveFileName); f && WriteAndClose(f, stored)) {
    LogLine("save: %s written in place, without the safe write: no temporary file beside it (%s)", kSaveFileName,
            std::strerror(temporaryError));
    return true;
  }
  LogLine("save: %s not written: no temporary file beside it (%s) and the file itself failed too (%s)", kSaveFileName,
          std::strerror(temporaryError), std::strerror(errno));
  return false;
}

// Reads up to a record's worth of stored bytes over the record's current bytes, so whatever a
// short file does not reach keeps its value. False, with the record untouched, on a read error.
bool ReadStoredRecord(std::FILE* f) {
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
  if (std::ferror(f)) return false;
  saveRecord = DecodeSaveRecord(bytes);
  return true;
}

// A save that is there but cannot be read still holds the player's progress: the run goes on
// with the defaults and never writes over it.
void LeaveUnreadableSaveAlone(int error) {
  saveFileUnreadable = true;
  saveRecord = DefaultSaveRecord();
  LogLine("save: %s cannot be read (%s): running on the defaults and leaving the file as it is", kSaveFileName,
          std::strerror(error));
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
  errno = 0;
  std::FILE* f = std::fopen(kSaveFileName, "rb");
  if (!f && errno == ENOENT) {
    saveRecord = DefaultSaveRecord();
    if (!saveFileUnreadable && StoreSaveFile(ExpandLineFeeds(EncodeSaveRecord(saveRecord))))
      f = std::fopen(kSaveFileName, "rb");
  } else if (!f) {
    LeaveUnreadableSaveAlone(errno);
  }
  if (f) {
    errno = 0;
    if (!ReadStoredRecord(f)) LeaveUnreadableSaveAlone(errno);
    std::fclose(f);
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
    LogLine("save: %s left as it is, since it could not be read", kSaveFileName);
    return;
  }
  StoreSaveFile(ExpandLineFeeds(EncodeSaveRecord(saveRecord)));
}
