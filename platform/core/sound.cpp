// The kit's sounds. Every sound is decoded whole at load into the device's format, so a play only
// picks a voice, rewinds it and lets the mixer run it.
#include "platform/sound.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/core/audio_device.h"
#include "platform/core/sound_decode.h"
#include "platform/core/sound_record.h"
#include "platform/core/sound_system.h"
#include "platform/files.h"
#include "platform/frame.h"
#include "platform/log.h"

namespace kitcore {
namespace {

bool running = false;
// Records never move once made: the mixer holds pointers into them.
std::vector<std::unique_ptr<SoundRecord>> sounds;
std::vector<std::int32_t> mixSums;

void MixAll(std::int16_t* out, int frames) {
  const std::size_t count = static_cast<std::size_t>(frames) * audiodevice::kChannels;
  if (mixSums.size() < count) mixSums.resize(count);
  std::fill_n(mixSums.begin(), count, 0);
  for (auto& sound : sounds)
    for (Voice& v : sound->voices) MixVoice(v, mixSums.data(), frames);
  ClipInto(mixSums.data(), out, static_cast<int>(count));
}

bool ReadWholeFile(const char* path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(ResolveDataPath(path), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

// The mode-0 wait: the window keeps answering, and a close ends the wait.
void WaitWhilePlaying(int handle) {
  while (IsSoundPlaying(handle) == 1) {
    if (PumpMessages() != 0) return;
    audiodevice::WaitMillisecond();
  }
}

int PlayStream(SoundRecord& sound, int mode, int fromStart) {
  Voice& stream = sound.voices[0];
  if (fromStart == 1) stream.position = 0;
  stream.gain = GainForAttenuation(sound.volume);
  stream.looping = mode == 3;
  stream.playing = true;
  return 0;
}

}  // namespace

SoundRecord* FindSound(int handle) {
  if (!running || handle < 1 || static_cast<std::size_t>(handle) > sounds.size()) return nullptr;
  return sounds[handle - 1].get();
}

int AttenuationForVolume(int volume) {
  if (volume > 255) volume = 255;
  if (volume <= 0) return -10000;
  const int attenuation = static_cast<int>(std::log10(volume / 255.0) * 10.0 * 100.0);
  return std::max(attenuation, -10000);
}

int PrepareNextVoice(int fromStart, SoundRecord& sound) {
  const std::size_t previous = static_cast<std::size_t>(sound.currentVoice) < sound.voices.size()
                                   ? sound.voices[sound.currentVoice].position
                                   : 0;
  if (++sound.currentVoice >= sound.voiceCount) sound.currentVoice = 0;
  if (static_cast<std::size_t>(sound.currentVoice) >= sound.voices.size()) return -1;
  Voice& voice = sound.voices[sound.currentVoice];
  if (voice.playing) {
    if (fromStart == 0) return 1;
    voice.playing = false;
  }
  voice.position = fromStart == 1 ? 0 : std::min(previous, voice.frames());
  voice.gain = GainForAttenuation(sound.volume);
  return 0;
}

void StartSoundSystem() {
  sounds.clear();
  running = true;
  audiodevice::Open(MixAll);
}

void EndSoundSystem() {
  if (!running) return;
  audiodevice::Close();
  running = false;
  sounds.clear();
}

}  // namespace kitcore

using kitcore::FindSound;
using kitcore::SoundRecord;

int LoadSound(const char* path, int voiceCount, int) {
  if (!path) return -1;
  if (!kitcore::running) {
    LogLine("sound: %s not loaded, the sound system is not running", path);
    return -1;
  }
  std::vector<std::uint8_t> bytes;
  if (!kitcore::ReadWholeFile(path, bytes)) {
    LogLine("sound: cannot open %s", path);
    return -1;
  }
  kitcore::DecodedSound decoded;
  std::string reason;
  if (!kitcore::DecodeSoundFile(bytes.data(), bytes.size(), decoded, reason)) {
    LogLine("sound: cannot decode %s: %s", path, reason.c_str());
    return -1;
  }
  // A sound this long would not fit in memory once converted (a rate of a few Hz can ask for it).
  constexpr std::size_t kMaxFrames = std::size_t{1} << 28;
  if (kitcore::ConvertedFrames(decoded.frames(), decoded.rate, audiodevice::kRate) > kMaxFrames) {
    LogLine("sound: cannot load %s: too long once converted", path);
    return -1;
  }
  auto record = std::make_unique<SoundRecord>();
  record->samples = kitcore::ConvertForMixer(decoded, audiodevice::kRate);
  record->voiceCount = std::clamp(voiceCount, 1, kitcore::kMaxVoices);
  record->isStream = decoded.seconds > kitcore::kStreamSeconds ? 1 : 0;
  record->voices.resize(record->isStream ? 1 : record->voiceCount);
  for (kitcore::Voice& v : record->voices) v.samples = &record->samples;
  audiodevice::LockGuard lock;
  kitcore::sounds.push_back(std::move(record));
  return static_cast<int>(kitcore::sounds.size());
}

int PlaySound(int sound, int mode, int fromStart) {
  int voice = 0;
  {
    audiodevice::LockGuard lock;
    SoundRecord* s = FindSound(sound);
    if (!s) return -1;
    if (s->isStream) {
      kitcore::PlayStream(*s, mode, fromStart);
    } else {
      // A missing voice (-1) is no reason to give up here; the start below tells.
      if (kitcore::PrepareNextVoice(fromStart, *s) == 1) return 0;
      if (static_cast<std::size_t>(s->currentVoice) >= s->voices.size()) return -1;
      kitcore::Voice& v = s->voices[s->currentVoice];
      v.looping = mode == 3;
      v.playing = true;
    }
    voice = s->currentVoice;
  }
  audiodevice::Note(audiodevice::Event::Play, sound, voice, mode);
  if (mode == 0) kitcore::WaitWhilePlaying(sound);
  return 0;
}

int SetSoundVolume(int volume, int sound) {
  {
    audiodevice::LockGuard lock;
    SoundRecord* s = FindSound(sound);
    if (!s) return -1;
    s->volume = kitcore::AttenuationForVolume(volume);
    const std::int32_t gain = kitcore::GainForAttenuation(s->volume);
    for (kitcore::Voice& v : s->voices) v.gain = gain;
    volume = s->volume;
  }
  audiodevice::Note(audiodevice::Event::Volume, sound, -1, volume);
  return 0;
}

int StopSound(int sound) {
  {
    audiodevice::LockGuard lock;
    SoundRecord* s = FindSound(sound);
    if (!s) return -1;
    for (kitcore::Voice& v : s->voices) v.playing = false;
  }
  audiodevice::Note(audiodevice::Event::Stop, sound, -1, 0);
  return 0;
}

int IsSoundPlaying(int sound) {
  audiodevice::LockGuard lock;
  SoundRecord* s = FindSound(sound);
  if (!s) return -1;
  return std::any_of(s->voices.begin(), s->voices.end(), [](const kitcore::Voice& v) { return v.playing; })
             ? 1
             : 0;
}
