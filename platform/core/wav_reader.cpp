// WAV files go through SDL's own loader, the same on both backends: integer PCM of 8 to 32 bits,
// 32-bit float, A-law, mu-law, IMA and MS ADPCM, with or without the extensible header. Here its
// samples become the 16-bit samples every sound is kept in.
#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/core/audio_device.h"
#include "platform/core/sound_decode.h"

namespace kitcore {
namespace {

constexpr int kMaxRate = 384000;

std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// What the loader does not report: the data's length and the format's average bytes per second,
// the file's own reckoning of how long it plays.
struct Layout {
  std::size_t dataSize = 0;
  std::uint32_t bytesPerSecond = 0;
};

// Walks the chunks. The loader allocates whatever a chunk declares before it reads, so a chunk
// that claims more than the file holds is refused here.
bool ReadLayout(const std::uint8_t* data, std::size_t size, Layout& layout, std::string& reason) {
  bool haveData = false;
  for (std::size_t pos = 12; pos + 8 <= size;) {
    const std::uint8_t* chunk = data + pos;
    const std::size_t chunkSize = U32(chunk + 4);
    if (chunkSize > size - pos - 8) {
      reason = "truncated file";
      return false;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0 && chunkSize >= 12 && layout.bytesPerSecond == 0) {
      layout.bytesPerSecond = U32(chunk + 16);
    } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
      layout.dataSize = chunkSize;
      haveData = true;
    }
    pos += 8 + chunkSize + (chunkSize & 1);
  }
  return true;
}

// The fact chunk cuts a compressed sound's padding off its last block, so loops keep their
// period; a cut-off last block keeps its whole frames; chunks are looked for up to the file's
// end whatever the RIFF header claims.
void SetLoaderRules() {
  static const bool set = [] {
    SDL_SetHintWithPriority(SDL_HINT_WAVE_FACT_CHUNK, "truncate", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "dropframe", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_WAVE_RIFF_CHUNK_SIZE, "maximum", SDL_HINT_OVERRIDE);
    return true;
  }();
  (void)set;
}

// The loader hands over unsigned 8-bit, 16-bit, 32-bit (24-bit samples too, shifted up) and float
// samples. Each keeps its top sixteen bits; SDL's own converter would go through float and lose
// the lowest bit of some.
bool ToSixteenBits(SDL_AudioFormat format, const std::uint8_t* in, SampleBuffer& out) {
  std::int16_t* s = out.data();
  const std::size_t n = out.size();
  switch (format) {
    case AUDIO_U8:
      for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<std::int16_t>((in[i] - 128) * 256);
      return true;
    case AUDIO_S16LSB:
      for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<std::int16_t>(in[2 * i] | in[2 * i + 1] << 8);
      return true;
    case AUDIO_S32LSB:
      for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<std::int16_t>(in[4 * i + 2] | in[4 * i + 3] << 8);
      return true;
    case AUDIO_F32LSB:
      for (std::size_t i = 0; i < n; ++i) {
        float f;
        std::memcpy(&f, in + 4 * i, 4);
        // Out-of-range samples clip; a NaN is silence.
        const float scaled = std::isnan(f) ? 0.0f : std::clamp(f * 32768.0f, -32768.0f, 32767.0f);
        s[i] = static_cast<std::int16_t>(std::lround(scaled));
      }
      return true;
    default:
      return false;
  }
}

bool Refuse(std::string& reason, const char* why) {
  reason = why;
  return false;
}

}  // namespace

bool DecodeWav(const std::uint8_t* data, std::size_t size, DecodedSound& out, std::string& reason) {
  out = DecodedSound{};
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return Refuse(reason, "not a RIFF/WAVE file");
  if (size > INT_MAX) return Refuse(reason, "file too large");
  Layout layout;
  if (!ReadLayout(data, size, layout, reason)) return false;

  SetLoaderRules();
  SDL_AudioSpec wave;
  Uint8* loaded = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1, &wave, &loaded, &length)) {
    reason = SDL_GetError();
    return false;
  }
  const std::unique_ptr<Uint8, void (*)(Uint8*)> owned(loaded, SDL_FreeWAV);
  if (wave.channels < 1 || wave.channels > 2) return Refuse(reason, "unsupported channel count");
  if (wave.freq < 1 || wave.freq > kMaxRate) return Refuse(reason, "unsupported sample rate");

  const std::size_t frames = length / (SDL_AUDIO_BITSIZE(wave.format) / 8) / wave.channels;
  if (frames == 0) return Refuse(reason, "no samples");
  // A rate of a few hertz would turn a small file into gigabytes at the mixer's rate.
  const std::size_t converted = ConvertedFrames(frames, wave.freq, audiodevice::kRate) * audiodevice::kChannels;
  if (converted * sizeof(std::int16_t) > kMaxSoundGrowth * size) return Refuse(reason, "sample rate too low");
  const std::size_t count = frames * wave.channels;
  out.samples.resize(count);
  if (!ToSixteenBits(wave.format, loaded, out.samples)) return Refuse(reason, "unsupported sample format");
  out.rate = wave.freq;
  out.channels = wave.channels;
  out.seconds = layout.bytesPerSecond ? static_cast<long long>(layout.dataSize / layout.bytesPerSecond)
                                      : static_cast<long long>(out.frames() / out.rate);
  return true;
}

bool DecodeSoundFile(const std::uint8_t* data, std::size_t size, DecodedSound& out, std::string& reason) {
  if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
    return DecodeWav(data, size, out, reason);
  return DecodeMp3(data, size, out, reason);
}

}  // namespace kitcore
