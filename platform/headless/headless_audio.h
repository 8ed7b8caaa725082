// The headless backend's sound device for tests: nothing plays in real time; a test mixes as many
// frames as it likes and reads them, and every play, stop and volume change is logged.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/audio_device.h"

namespace headless {

// Runs the mixer for frames frames (44100 Hz) and returns them, interleaved stereo. Nothing
// (and no time passes) while the sound system is not running.
std::vector<std::int16_t> MixAudio(int frames);

struct SoundLogEntry {
  audiodevice::Event event;
  int sound;
  int voice;  // the voice a play started; -1 for stops and volume changes
  int value;  // the mode of a play, the attenuation of a volume change
};
// Everything since the sound system last started.
const std::vector<SoundLogEntry>& SoundLog();
void ClearSoundLog();
// Frames mixed since the sound system last started, by tests and by mode-0 waits.
long long FramesMixed();

}  // namespace headless
