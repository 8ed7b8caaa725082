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
#include "platform/core/memory_budget.h"
#include "platform/core/sound_decode.h"

namespace kitcore {
namespace {

constexpr int kMaxRate = 384000;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// What the loader does not report: the data's length, the format's average bytes per second (the
// file's own reckoning of how long it plays), and where the sound's own bytes end.
struct Layout {
  std::size_t dataSize = 0;
  std::uint32_t bytesPerSecond = 0;
  std::size_t end = 0;  // past the data chunk and its pad byte
  bool padMissing = false;  // the file ends right after an odd-sized data chunk
  bool compressed = false;  // neither integer PCM nor float, in the plain or the extensible header
};

// A chunk's name for a reason or a note, with anything unprintable shown as a dot.
std::string Printable(const std::uint8_t* bytes, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += bytes[i] >= 0x20 && bytes[i] < 0x7F ? static_cast<char>(bytes[i]) : '.';
  return text;
}

// Walks the chunks up to the first data chunk. The loader allocates whatever a chunk declares
// before it reads, so a chunk that claims more than the file holds is refused here. What comes
// after the data chunk is no part of the sound (a tag, padding, a chunk cut off by a copy):
// players ignore it, and so does the loader, which is given the bytes up to end only.
bool ReadLayout(const std::uint8_t* data, std::size_t size, Layout& layout, std::string& reason) {
  layout.end = size;
  for (std::size_t pos = 12; pos + 8 <= size;) {
    const std::uint8_t* chunk = data + pos;
    const std::size_t chunkSize = U32(chunk + 4);
    const bool isData = std::memcmp(chunk, "data", 4) == 0;
    if (chunkSize > size - pos - 8) {
      reason = isData ? "truncated file" : "chunk \"" + Printable(chunk, 4) + "\" runs past the end of the file";
      return false;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0 && chunkSize >= 12 && layout.bytesPerSecond == 0) {
      layout.bytesPerSecond = U32(chunk + 16);
      const std::uint8_t* tag = chunk + 8;
      if (U16(tag) == 0xFFFE && chunkSize >= 26) tag = chunk + 32;  // the sub-format's first two bytes
      layout.compressed = U16(tag) != 1 && U16(tag) != 3;
    }
    pos += 8 + chunkSize + (chunkSize & 1);
    if (isData) {
      layout.dataSize = chunkSize;
      layout.end = std::min(pos, size);
      layout.padMissing = pos > size;
      break;
    }
  }
  return true;
}

// The fact chunk cuts a compressed sound's padding off its last block, so loops keep their
// period; a plain sound's data chunk holds its frames and nothing else, so there the count is
// passed over. A cut-off last block keeps its whole frames; chunks are looked for up to the
// file's end whatever the RIFF header claims.
void SetLoaderRules(bool compressed) {
  static const bool set = [] {
    SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "dropframe", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_WAVE_RIFF_CHUNK_SIZE, "maximum", SDL_HINT_OVERRIDE);
    return true;
  }();
  (void)set;
  SDL_SetHintWithPriority(SDL_HINT_WAVE_FACT_CHUNK, compressed ? "truncate" : "ignore", SDL_HINT_OVERRIDE);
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

bool DecodeWav(const std::uint8_t* data, std::size_t size, DecodedSound& out, std::string& reason,
               std::size_t maxBytes) {
  out = DecodedSound{};
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return Refuse(reason, "not a RIFF/WAVE file");
  if (size >= INT_MAX) return Refuse(reason, "file too large");
  Layout layout;
  if (!ReadLayout(data, size, layout, reason)) return false;
  if (layout.end < size) {
    const std::size_t after = size - layout.end;
    out.note = "the " + std::to_string(after) + " bytes after its data chunk are ignored (they begin \"" +
               Printable(data + layout.end, std::min<std::size_t>(after, 4)) + "\")";
  }
  size = layout.end;
  // The loader looks for a next chunk after the pad byte, and gives up when there is no such byte.
  std::vector<std::uint8_t> padded;
  if (layout.padMissing) {
    padded.assign(data, data + size);
    padded.push_back(0);
    data = padded.data();
    size = padded.size();
  }

  SetLoaderRules(layout.compressed);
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
  if (converted * sizeof(std::int16_t) > maxBytes) {
    reason = "needs " + Mebibytes(converted * sizeof(std::int16_t)) + " once converted, more than the " +
             Mebibytes(maxBytes) + " left for sounds";
    return false;
  }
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
