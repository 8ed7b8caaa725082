// The device that plays the kit's mixed sound. The SDL backend opens a real device (or the dummy
// driver, or a silent clock of its own); the headless backend mixes only when a test asks.
#pragma once
#include <cstdint>

namespace audiodevice {

inline constexpr int kRate = 44100;
inline constexpr int kChannels = 2;

// Fills frames frames of interleaved stereo S16 at kRate. Called with the device lock held.
using MixCallback = void (*)(std::int16_t* out, int frames);

// Starts pulling sound through callback. Whatever the hardware, the device keeps time, so voices
// end and loops wrap as they would with sound.
void Open(MixCallback callback);
void Close();
// Keeps the callback out while the sound layer changes its voices.
void Lock();
void Unlock();
// True when the device pulls sound as time passes, so music is worth decoding ahead of it; false
// when sound is mixed only on request (then it is decoded on the spot, the same every run).
bool PlaysInRealTime();
// Lets about a millisecond of playback pass.
void WaitMillisecond();

enum class Event { Play, Stop, Volume };
// Told of every play, stop and volume change, for the headless backend's sound log.
void Note(Event event, int sound, int voice, int value);

struct LockGuard {
  LockGuard() { Lock(); }
  ~LockGuard() { Unlock(); }
  LockGuard(const LockGuard&) = delete;
  LockGuard& operator=(const LockGuard&) = delete;
};

}  // namespace audiodevice
