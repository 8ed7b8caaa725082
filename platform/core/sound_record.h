// The sound layer's record of one loaded sound, for the layer itself and its tests.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/memory_budget.h"
#include "platform/core/mixer.h"

namespace kitcore {

inline constexpr int kMaxVoices = 10;
// Sounds longer than this play as a single stream instead of voices.
inline constexpr long long kStreamSeconds = 180;

// What all the sounds of a run keep together: a WAV's samples at the device's rate (172 KiB a
// second), an MP3's file and its decoded start. The game's own sounds keep about 5.5 MiB; this
// leaves room for about 25 minutes of effects and a folder of long music, and keeps a few
// crafted files from asking for gigabytes.
inline constexpr std::size_t kSoundBudget = std::size_t{256} << 20;
// What is left of it; all is given back when the sound system ends, and a new one starts afresh.
MemoryBudget& SoundBudget();

struct SoundRecord {
  int voiceCount = 0;
  int currentVoice = 0;       // the voice of the latest play; the first play uses voice 1
  std::vector<Voice> voices;  // a stream sound has exactly one, its stream
  FadeTail tail;              // what the output still plays of its voices that stopped
  int volume = 0;             // hundredths of a decibel, 0 (full) to -10000 (silent)
  int isStream = 0;
  SampleBuffer samples;  // a WAV: the whole sound, stereo at the device's rate
  // An MP3 stays compressed and is decoded while it plays, by a decoder for each voice.
  std::unique_ptr<StreamSource> stream;
  std::vector<std::unique_ptr<StreamCursor>> cursors;
  std::string path;
  bool failed = false;  // its stream broke while playing: the sound acts as one that never loaded
};

// The first step of a play: moves currentVoice on and readies that voice. 1 when the play is to be
// skipped (fromStart 0 and the voice still plays), -1 when the voice is missing, 0 otherwise.
// Call with the device lock held.
int PrepareNextVoice(int fromStart, SoundRecord& sound);

// Volume 0..255 as hundredths of a decibel.
int AttenuationForVolume(int volume);

// The record behind a handle once it is ready to play, or nullptr when the handle is bad or the
// sound failed. Waits for a background decode. Call without the device lock.
SoundRecord* FindSound(int handle);

}  // namespace kitcore
