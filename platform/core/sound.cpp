// The kit's sounds. Every sound is decoded whole into the device's format, so a play only picks a
// voice, rewinds it and lets the mixer run it. An MP3 is checked on its first quarter second at load and
// decoded whole on a thread of its own, so the loading screen does not wait for the music.
#include "platform/sound.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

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
// Records never move once made: the mixer and the background decoders hold pointers into them.
// The list itself changes only on the main thread, under the device lock.
std::vector<std::unique_ptr<SoundRecord>> sounds;
std::vector<std::int32_t> mixSums;

// A sound this long would not fit in memory once converted (a rate of a few Hz can ask for it).
constexpr std::size_t kMaxFrames = std::size_t{1} << 28;
// How much of an MP3 its load decodes before returning (a quarter of a second at 44.1 kHz), to
// tell a sound from a broken file.
constexpr std::size_t kCheckFrames = 11025;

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

bool TooLong(const DecodedSound& decoded) {
  return ConvertedFrames(decoded.frames(), decoded.rate, audiodevice::kRate) > kMaxFrames;
}

// Gives the record its samples and its voices; a long sound gets its single stream.
void Install(SoundRecord& record, SampleBuffer samples, long long seconds) {
  record.samples = std::move(samples);
  record.isStream = seconds > kStreamSeconds ? 1 : 0;
  record.voices.assign(record.isStream ? 1 : record.voiceCount, Voice{});
  for (Voice& v : record.voices) {
    v.samples = &record.samples;
    v.gain = GainForAttenuation(record.volume);
  }
}

void DecodeLate(SoundRecord& record) {
  DecodedSound decoded;
  std::string reason;
  bool ok = DecodeMp3(record.encoded.data(), record.encoded.size(), decoded, reason);
  if (ok && TooLong(decoded)) ok = false, reason = "too long once converted";
  SampleBuffer samples;
  if (ok) samples = ConvertForMixer(decoded, audiodevice::kRate);
  std::vector<std::uint8_t>().swap(record.encoded);
  audiodevice::LockGuard lock;
  if (ok) {
    Install(record, std::move(samples), decoded.seconds);
  } else {
    record.failed = true;
    record.failure = "sound: cannot decode " + record.path + ": " + reason;
  }
}

// One decoding thread works through the queue in load order, so it competes with the loading
// of the pictures as little as possible; an operation that needs a queued sound first decodes
// it itself.
std::mutex decodeLock;
std::condition_variable decoded;
std::deque<SoundRecord*> decodeQueue;
std::thread decodeThread;
bool decodeThreadRunning = false;

void RunDecodeQueue() {
  std::unique_lock<std::mutex> lock(decodeLock);
  while (!decodeQueue.empty()) {
    SoundRecord* r = decodeQueue.front();
    decodeQueue.pop_front();
    if (r->decode != SoundRecord::Decode::Queued) continue;
    r->decode = SoundRecord::Decode::Running;
    lock.unlock();
    DecodeLate(*r);
    lock.lock();
    r->decode = SoundRecord::Decode::Done;
    decoded.notify_all();
  }
  decodeThreadRunning = false;
}

void QueueDecode(SoundRecord* record) {
  std::lock_guard<std::mutex> lock(decodeLock);
  record->decode = SoundRecord::Decode::Queued;
  decodeQueue.push_back(record);
  if (decodeThreadRunning) return;
  if (decodeThread.joinable()) decodeThread.join();  // it has left its loop already
  decodeThreadRunning = true;
  decodeThread = std::thread(RunDecodeQueue);
}

void FinishDecode(SoundRecord& record) {
  std::unique_lock<std::mutex> lock(decodeLock);
  if (record.decode == SoundRecord::Decode::Queued) {
    record.decode = SoundRecord::Decode::Running;
    lock.unlock();
    DecodeLate(record);
    lock.lock();
    record.decode = SoundRecord::Decode::Done;
    decoded.notify_all();
  }
  decoded.wait(lock, [&] { return record.decode == SoundRecord::Decode::Done; });
}

// The log belongs to the main thread: failures found by the decoding thread are written here.
void LogDecodeFailures() {
  std::lock_guard<std::mutex> lock(decodeLock);
  for (auto& r : sounds)
    if (r->decode == SoundRecord::Decode::Done && r->failed && !r->failureLogged) {
      LogLine("%s", r->failure.c_str());
      r->failureLogged = true;
    }
}

// Drops what is still queued and waits for the decode under way, whose failure still gets logged.
void StopDecoding() {
  {
    std::lock_guard<std::mutex> lock(decodeLock);
    for (SoundRecord* r : decodeQueue)
      if (r->decode == SoundRecord::Decode::Queued) r->decode = SoundRecord::Decode::Done;
    decodeQueue.clear();
  }
  if (decodeThread.joinable()) decodeThread.join();
  decodeThreadRunning = false;
}

// The mode-0 wait: the window keeps answering, and a close ends the wait.
void WaitWhilePlaying(int handle) {
  while (IsSoundPlaying(handle) == 1) {
    if (PumpMessages() != 0) return;
    audiodevice::WaitMillisecond();
  }
}

void PlayStream(SoundRecord& sound, int mode, int fromStart) {
  Voice& stream = sound.voices[0];
  if (fromStart == 1) stream.position = 0;
  stream.gain = GainForAttenuation(sound.volume);
  stream.looping = mode == 3;
  stream.playing = true;
}

}  // namespace

SoundRecord* FindSound(int handle) {
  if (!running || handle < 1 || static_cast<std::size_t>(handle) > sounds.size()) return nullptr;
  SoundRecord* record = sounds[handle - 1].get();
  if (record->decode != SoundRecord::Decode::Done) FinishDecode(*record);
  if (record->failed && !record->failureLogged) LogDecodeFailures();
  return record->failed ? nullptr : record;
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
  StopDecoding();
  LogDecodeFailures();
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
  kitcore::LogDecodeFailures();
  std::vector<std::uint8_t> bytes;
  if (!kitcore::ReadWholeFile(path, bytes)) {
    LogLine("sound: cannot open %s", path);
    return -1;
  }
  // A WAV decodes at once; an MP3 is checked on its first second here and decoded whole later.
  const bool wav = bytes.size() >= 12 && std::equal(bytes.begin(), bytes.begin() + 4, "RIFF") &&
                   std::equal(bytes.begin() + 8, bytes.begin() + 12, "WAVE");
  kitcore::DecodedSound decoded;
  std::string reason;
  bool ok = wav ? kitcore::DecodeWav(bytes.data(), bytes.size(), decoded, reason)
                : kitcore::DecodeMp3(bytes.data(), bytes.size(), decoded, reason, kitcore::kCheckFrames);
  if (ok && kitcore::TooLong(decoded)) ok = false, reason = "too long once converted";
  if (!ok) {
    LogLine("sound: cannot decode %s: %s", path, reason.c_str());
    return -1;
  }
  auto record = std::make_unique<SoundRecord>();
  record->voiceCount = std::clamp(voiceCount, 1, kitcore::kMaxVoices);
  SoundRecord* added = record.get();
  if (wav) {
    kitcore::Install(*record, kitcore::ConvertForMixer(decoded, audiodevice::kRate), decoded.seconds);
  } else {
    record->encoded = std::move(bytes);
    record->path = path;
  }
  {
    audiodevice::LockGuard lock;
    kitcore::sounds.push_back(std::move(record));
  }
  if (!wav) kitcore::QueueDecode(added);
  return static_cast<int>(kitcore::sounds.size());
}

int PlaySound(int sound, int mode, int fromStart) {
  SoundRecord* s = FindSound(sound);
  if (!s) return -1;
  {
    audiodevice::LockGuard lock;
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
  }
  audiodevice::Note(audiodevice::Event::Play, sound, s->currentVoice, mode);
  if (mode == 0) kitcore::WaitWhilePlaying(sound);
  return 0;
}

int SetSoundVolume(int volume, int sound) {
  SoundRecord* s = FindSound(sound);
  if (!s) return -1;
  {
    audiodevice::LockGuard lock;
    s->volume = kitcore::AttenuationForVolume(volume);
    const std::int32_t gain = kitcore::GainForAttenuation(s->volume);
    for (kitcore::Voice& v : s->voices) v.gain = gain;
  }
  audiodevice::Note(audiodevice::Event::Volume, sound, -1, s->volume);
  return 0;
}

int StopSound(int sound) {
  SoundRecord* s = FindSound(sound);
  if (!s) return -1;
  {
    audiodevice::LockGuard lock;
    for (kitcore::Voice& v : s->voices) v.playing = false;
  }
  audiodevice::Note(audiodevice::Event::Stop, sound, -1, 0);
  return 0;
}

int IsSoundPlaying(int sound) {
  SoundRecord* s = FindSound(sound);
  if (!s) return -1;
  audiodevice::LockGuard lock;
  return std::any_of(s->voices.begin(), s->voices.end(), [](const kitcore::Voice& v) { return v.playing; })
             ? 1
             : 0;
}
