/*
 * Headless sound device for tests: one mutex guards the mixer callback, the sound log and the
 * frame count. Tests pull frames through MixAudio, each WaitMillisecond mixes one millisecond's
 * worth itself, and Open clears the log and the count.
 */
#include "platform/headless/headless_audio.h"

#include <algorithm>
#include <mutex>

namespace headless {
namespace {
std::mutex lock;
audiodevice::MixCallback callback = nullptr;
std::vector<SoundLogEntry> soundLog;
long long framesMixed = 0;
int millisecondRemainder = 0;
}  // namespace

std::vector<std::int16_t> MixAudio(int frames) {
  // Sized before the lock is taken: a negative count gives an empty buffer, and with no callback
  // the zeroed buffer comes back while the count stays the same.
  std::vector<std::int16_t> out(static_cast<std::size_t>(std::max(frames, 0)) * audiodevice::kChannels);
  std::lock_guard<std::mutex> guard(lock);
  if (!callback || frames <= 0) return out;
  callback(out.data(), frames);
  framesMixed += frames;
  return out;
}

const std::vector<SoundLogEntry>& SoundLog() { return soundLog; }
void ClearSoundLog() { soundLog.clear(); }
long long FramesMixed() { return framesMixed; }
}  // namespace headless

namespace audiodevice {
using namespace headless;

void Open(MixCallback cb) {
  std::lock_guard<std::mutex> guard(lock);
  callback = cb;
  soundLog.clear();
  framesMixed = 0;
  millisecondRemainder = 0;
}

void Close() {
  std::lock_guard<std::mutex> guard(lock);
  // The log and the count stay after a close, so a test can still read them.
  callback = nullptr;
}

bool PlaysInRealTime() { return false; }
// Lock and MixAudio share this mutex, which is not recursive, so MixAudio must not be called while
// holding Lock.
void Lock() { lock.lock(); }
void Unlock() { lock.unlock(); }

// A millisecond of sound, with the 44.1 frames carried over so no time is lost.
void WaitMillisecond() {
  // At 44100 Hz: the first call mixes 44 frames and carries 100, so ten calls mix exactly 441.
  millisecondRemainder += kRate;
  const int frames = millisecondRemainder / 1000;
  millisecondRemainder %= 1000;
  MixAudio(frames);
}

void Note(Event event, int sound, int voice, int value) { soundLog.push_back({event, sound, voice, value}); }
}  // namespace audiodevice
