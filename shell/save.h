// The save file "savedata.dat": options, joypad bindings, progress and the two score tables.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/clock.h"

struct SaveRecord {
  int padMaskAttack, padMaskJump, padMaskProjectile, padMaskSpecial, padMaskPause;
  int stagesUnlocked;
  DateTimeRecord clearDates[6];
  DateTimeRecord bossRushDates[6];
  int clearLives[6];     // best (highest) first
  int bossRushTimes[6];  // frames, best (lowest) first
  int fullScreen;
  int screenSize;
};

inline constexpr int kSaveWords = 92;
inline constexpr int kSaveBytes = kSaveWords * 4;
inline constexpr int kWorstBossRushTime = 359999;  // shown as 99:59:59
inline constexpr int kWorstClearLives = -99;
inline constexpr const char* kSaveFileName = "savedata.dat";

extern SaveRecord saveRecord;
// Set when the save was there but could not be read: nothing writes over it for the rest of the run,
// and every load gives the defaults.
extern bool saveFileUnreadable;
// Set by the run's first load. That first load takes a save that ends before its record does as no
// save at all; later loads keep the words the file does not reach.
extern bool saveReadThisRun;
// Called before each call of a load or save that changes what is on the disk; null in the game.
// Tests stop the process there to see that no interruption leaves less than a whole save.
extern void (*saveDiskStepHook)();

SaveRecord DefaultSaveRecord();
// The record's 368 bytes, every word little-endian, in field order.
std::array<std::uint8_t, kSaveBytes> EncodeSaveRecord(const SaveRecord& record);
SaveRecord DecodeSaveRecord(const std::array<std::uint8_t, kSaveBytes>& bytes);
// The stored form: every 0x0A written as 0x0D 0x0A, as a text-mode stream stores it.
std::string ExpandLineFeeds(const std::array<std::uint8_t, kSaveBytes>& bytes);

// Reads the file (creating it with defaults when missing), then sets the live pad masks and progress.
// A file that is there but cannot be read, or is no regular file (a pipe, a device), leaves the
// defaults in the record and is never waited on. At the run's first load, a file shorter than its
// record is replaced by the defaults, and kept as "savedata.dat.bad" (or ".bad.2", ".bad.3", ...:
// never over an earlier kept copy, and beside the file a linked save leads to) unless it is empty.
void LoadSaveData();
// Copies the live values into the record and rewrites the whole file; an interrupted or failed
// write leaves the previous file as it was. A save that is a link is written where it leads, and
// one that leads to anything but a regular file is left alone. The new file keeps the permission
// bits of the one it replaces where the file system lets it, and the log says when it cannot.
// Every failure goes to the log.
void WriteSaveData();
