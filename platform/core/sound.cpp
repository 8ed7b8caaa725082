// The kit's sounds. A WAV is decoded whole into the device's format at load, so a play only picks
// a voice, rewinds it and lets the mixer run it. An MP3 stays compressed: its load checks it on its
// first quarter second, which is kept decoded so a play from the start sounds at once, and each of
// its voices decodes the rest while it plays. Where the device plays in real time, a thread of the
// kit keeps the playing voices decoded a little ahead, so neither the game nor the device waits.
#include "platform/sound.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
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
// Records never move once made: the mixer and the sound thread hold pointers into them.
// The list itself changes only on the main thread, under the device lock.
std::vector<std::unique_ptr<SoundRecord>> sounds;
std::vector<std::int32_t> mixSums;
MemoryBudget budget{kSoundBudget};

// A sound this long would not fit in memory once converted (a rate of a few Hz can ask for it).
// Music is held compressed, but keeps the same bound: an hour and a half at the device's rate.
constexpr std::size_t kMaxFrames = std::size_t{1} << 28;
// How much of an MP3 its load decodes (a quarter of a second at 44.1 kHz), to tell a sound from a
// broken file; it stays decoded as the start of every play.
constexpr std::size_t kCheckFrames = 11025;

void WakeRefill();

void MixAll(std::int16_t* out, int frames) {
  const std::size_t count = static_cast<std::size_t>(frames) * audiodevice::kChannels;
  if (mixSums.size() < count) mixSums.resize(count);
  std::fill_n(mixSums.begin(), count, 0);
  bool refillWanted = false;
  for (auto& sound : sounds) {
    for (Voice& v : sound->voices) {
      MixVoice(v, mixSums.data(), frames);
      if (!v.stream) continue;
      if (!v.playing)
        v.stream->Release();
      else if (v.stream->WantsRefill())
        refillWanted = true;
    }
    MixTail(sound->tail, mixSums.data(), frames);
  }
  ClipInto(mixSums.data(), out, static_cast<int>(count));
  if (refillWanted) WakeRefill();
}

bool TooLong(std::size_t frames, int rate) { return ConvertedFrames(frames, rate, audiodevice::kRate) > kMaxFrames; }

// Gives the record its voices; a long sound gets its single stream.
void MakeVoices(SoundRecord& record, long long seconds) {
  record.isStream = seconds > kStreamSeconds ? 1 : 0;
  record.voices.assign(record.isStream ? 1 : record.voiceCount, Voice{});
  for (Voice& v : record.voices) {
    v.gain = GainForAttenuation(record.volume);
    if (!record.stream) {
      v.samples = &record.samples;
      continue;
    }
    record.cursors.push_back(std::make_unique<StreamCursor>(*record.stream, audiodevice::kRate));
    v.stream = record.cursors.back().get();
  }
}

// The kit's sound thread: refills the voices of every MP3 while the device plays. It sleeps until
// the mixer finds a voice that has used half of what was decoded ahead of it, a few times a second
// for a playing track and never while none plays: a wake-up costs the processor more than the
// check, and the half still ahead covers the longest the thread could be kept waiting.
std::mutex refillLock;
std::vector<StreamCursor*> refillCursors;  // every MP3 voice; changes under refillLock
std::thread refillThread;
bool refillRunning = false;
// Counts the mixer's calls; an atomic the mixer can bump and wake on without taking a lock that
// the refill holds while it decodes.
std::atomic<unsigned> refillCalls{0};

void WakeRefill() {
  refillCalls.fetch_add(1);
  refillCalls.notify_one();
}

void RunRefill() {
  unsigned answered = 0;
  for (;;) {
    refillCalls.wait(answered);
    answered = refillCalls.load();
    std::lock_guard<std::mutex> lock(refillLock);
    if (!refillRunning) return;
    for (StreamCursor* c : refillCursors) c->Refill();
  }
}

void StopRefill() {
  {
    std::lock_guard<std::mutex> lock(refillLock);
    refillRunning = false;
    refillCursors.clear();
  }
  WakeRefill();
  if (refillThread.joinable()) refillThread.join();
}

// The log belongs to the main thread: a track that broke or turned out shorter while playing is
// told here, once.
void LogBreak(SoundRecord& record) {
  std::size_t counted = 0;
  if (record.stream && record.stream->TakeEarlyEnd(counted))
    LogLine("sound: %s ends at %.2f s, before the %.2f s its frame headers count; it ends and loops there",
            record.path.c_str(), static_cast<double>(record.stream->sourceFrames()) / record.stream->rate,
            static_cast<double>(counted) / record.stream->rate);
  if (record.failed || !record.stream || !record.stream->broken) return;
  record.failed = true;
  LogLine("sound: %s stopped, cannot decode it: %s", record.path.c_str(), record.stream->Failure().c_str());
}

// Stops a voice for the game at once; what the output was playing of it fades out on the sound's
// tail. Call with the device lock held.
void StopVoice(SoundRecord& sound, Voice& voice) {
  if (voice.playing && voice.mixed && voice.gain != 0) FadeOut(voice, sound.tail);
  voice.playing = false;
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
  if (fromStart == 1) {
    StopVoice(sound, stream);
    stream.position = 0;
  }
  if (!stream.playing) stream.mixed = false;
  stream.gain = GainForAttenuation(sound.volume);
  stream.looping = mode == 3;
  stream.playing = true;
}

}  // namespace

SoundRecord* FindSound(int handle) {
  if (!running || handle < 1 || static_cast<std::size_t>(handle) > sounds.size()) return nullptr;
  SoundRecord* record = sounds[handle - 1].get();
  LogBreak(*record);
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
    StopVoice(sound, voice);
  }
  voice.position = fromStart == 1 ? 0 : std::min(previous, voice.frames());
  voice.mixed = false;
  voice.gain = GainForAttenuation(sound.volume);
  return 0;
}

MemoryBudget& SoundBudget() { return budget; }

void StartSoundSystem() {
  sounds.clear();
  budget = MemoryBudget{kSoundBudget};
  running = true;
  audiodevice::Open(MixAll);
  if (audiodevice::PlaysInRealTime()) {
    std::lock_guard<std::mutex> lock(refillLock);
    refillRunning = true;
    refillThread = std::thread(RunRefill);
  }
  // A library may end the process with exit() (Xlib does when the X server goes away). The
  // static destructors would then run while the device and the refill thread still read the
  // sounds, and a thread still joinable when its global is destroyed aborts: stop both first.
  static const bool stopsAtExit = std::atexit(EndSoundSystem) == 0;
  (void)stopsAtExit;
}

void EndSoundSystem() {
  if (!running) return;
  StopRefill();
  audiodevice::Close();
  for (auto& r : sounds) LogBreak(*r);
  running = false;
  sounds.clear();
  budget = MemoryBudget{kSoundBudget};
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
  kitcore::MemoryBudget& budget = kitcore::SoundBudget();
  auto record = std::make_unique<SoundRecord>();
  record->voiceCount = std::clamp(voiceCount, 1, kitcore::kMaxVoices);
  record->path = path;
  kitcore::DecodedSound decoded;
  kitcore::SampleBuffer converted;
  std::string reason;
  bool ok = false, wav = false;
  try {
    // A file is held whole while it decodes, so one larger than what is left of the budget would
    // pass it on its own: it is refused by its size, unread.
    std::vector<std::uint8_t> bytes;
    const kitcore::WholeFile file = kitcore::ReadWholeFile(ResolveDataPath(path), budget.Left(), bytes);
    if (file.read != kitcore::FileRead::Read) {
      LogLine("sound: cannot load %s: %s", path, kitcore::FileRefusal(file, budget.Left(), "sounds").c_str());
      return -1;
    }
    // A WAV decodes whole at once; an MP3 is checked on its first quarter second here.
    wav = bytes.size() >= 12 && std::equal(bytes.begin(), bytes.begin() + 4, "RIFF") &&
          std::equal(bytes.begin() + 8, bytes.begin() + 12, "WAVE");
    if (wav) {
      ok = kitcore::DecodeWav(bytes.data(), bytes.size(), decoded, reason, budget.Left());
      if (ok && kitcore::TooLong(decoded.frames(), decoded.rate)) ok = false, reason = "too long once converted";
      if (ok) converted = kitcore::ConvertForMixer(decoded, audiodevice::kRate);
    } else {
      record->stream = std::make_unique<kitcore::StreamSource>();
      ok = kitcore::OpenStreamSource(std::move(bytes), kitcore::kCheckFrames, audiodevice::kRate, *record->stream,
                                     reason);
      if (ok && kitcore::TooLong(record->stream->sourceFrames(), record->stream->rate))
        ok = false, reason = "too long once converted";
    }
  } catch (const std::bad_alloc&) {
    ok = false, reason = "out of memory";
  }
  if (!ok) {
    LogLine("sound: cannot decode %s: %s", path, reason.c_str());
    return -1;
  }
  const long long seconds = wav ? decoded.seconds : record->stream->seconds;
  if (wav) {
    record->samples = std::move(converted);
  } else if (record->stream->headFrames() == record->stream->frames()) {
    // The check decoded it all: it plays from memory like a WAV.
    record->samples = std::move(record->stream->head);
    record->stream.reset();
  }
  // What the sound keeps for the run: its samples, and for music the file and its decoded start.
  std::size_t kept = record->samples.size() * sizeof(std::int16_t);
  if (record->stream) kept += record->stream->encoded.size() + record->stream->head.size() * sizeof(std::int16_t);
  if (!budget.Take(kept)) {
    LogLine("sound: cannot load %s: it keeps %s, more than the %s left for sounds", path,
            kitcore::Mebibytes(kept).c_str(), kitcore::Mebibytes(budget.Left()).c_str());
    return -1;
  }
  if (!decoded.note.empty()) LogLine("sound: %s: %s", path, decoded.note.c_str());
  kitcore::MakeVoices(*record, seconds);
  {
    std::lock_guard<std::mutex> lock(kitcore::refillLock);
    for (auto& c : record->cursors) kitcore::refillCursors.push_back(c.get());
  }
  audiodevice::LockGuard lock;
  kitcore::sounds.push_back(std::move(record));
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
    for (kitcore::Voice& v : s->voices) kitcore::StopVoice(*s, v);
  }
  audiodevice::Note(audiodevice::Event::Stop, sound, -1, 0);
  return 0;
}

int IsSoundPlaying(int sound) {
  SoundRecord* s = FindSound(sound);
  if (!s) return -1;
  audiodevice::LockGuard lock;
  return std::any_of(s->voices.begin(), s->voices.end(), [](const kitcore::Voice& v) { return v.playing; }) ? 1 : 0;
}
