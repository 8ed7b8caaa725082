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

// What the loader does not report: the data's place and length, the format's average bytes per
// second (the file's own reckoning of how long it plays), where the sound's own bytes end, and what
// the file says of its frames beside its data.
struct Layout {
  std::size_t dataStart = 0;
  std::size_t dataSize = 0;
  std::uint32_t bytesPerSecond = 0;
  std::size_t end = 0;      // past the data chunk and its pad byte
  bool padMissing = false;  // the file ends right after an odd-sized data chunk
  bool haveFormat = false;
  bool compressed = false;  // neither integer PCM nor float, in the plain or the extensible header
  bool ima = false;         // IMA ADPCM, in the plain or the extensible header
  std::size_t blockAlign = 0;
  bool haveFact = false;
  long long factFrames = -1;  // the first fact chunk's count, -1 when it has none
};

// A chunk's name for a reason or a note, with anything unprintable shown as a dot.
std::string Printable(const std::uint8_t* bytes, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i)
    text += bytes[i] >= 0x20 && bytes[i] < 0x7F ? static_cast<char>(bytes[i]) : '.';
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
    // Only the first format chunk and the first fact chunk count, for the loader as here.
    if (std::memcmp(chunk, "fmt ", 4) == 0 && chunkSize >= 14 && !layout.haveFormat) {
      layout.haveFormat = true;
      layout.bytesPerSecond = U32(chunk + 16);
      layout.blockAlign = U16(chunk + 20);
      const std::uint8_t* tag = chunk + 8;
      if (U16(tag) == 0xFFFE && chunkSize >= 26) tag = chunk + 32;  // the sub-format's first two bytes
      layout.compressed = U16(tag) != 1 && U16(tag) != 3;
      layout.ima = U16(tag) == 0x11;
    }
    if (std::memcmp(chunk, "fact", 4) == 0 && !layout.haveFact) {
      layout.haveFact = true;
      if (chunkSize >= 4) layout.factFrames = U32(chunk + 8);
    }
    const std::size_t next = pos + 8 + chunkSize + (chunkSize & 1);
    if (isData) {
      layout.dataStart = pos + 8;
      layout.dataSize = chunkSize;
      layout.end = std::min(next, size);
      layout.padMissing = next > size;
      break;
    }
    pos = next;
  }
  return true;
}

// A cut-off last block keeps its whole frames, and chunks are looked for up to the file's end
// whatever the RIFF header claims. The loader decodes every block whole: the fact chunk's count is
// applied after it, since the loader, cutting a stereo IMA ADPCM block short itself, decodes the
// right channel's last frames from the left channel's bytes.
void SetLoaderRules() {
  static const bool set = [] {
    SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "dropframe", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_WAVE_RIFF_CHUNK_SIZE, "maximum", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_WAVE_FACT_CHUNK, "ignore", SDL_HINT_OVERRIDE);
    return true;
  }();
  (void)set;
}

// The whole frames in the first `bytes` bytes of an IMA ADPCM block: the header's, then eight for
// every four bytes of each channel in turn, and of a group cut short those that reach the last
// channel.
std::size_t ImaFramesHeld(std::size_t bytes, std::size_t channels) {
  const std::size_t header = 4 * channels, group = 4 * channels;
  if (bytes < header) return 0;
  const std::size_t rest = (bytes - header) % group;
  return 1 + (bytes - header) / group * 8 + (rest > group - 4 ? (rest - (group - 4)) * 2 : 0);
}

void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> 8 * i);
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
    default: return false;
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
  const std::size_t fileBytes = size;
  // The loader decodes an IMA ADPCM block cut short by the end of the data from the wrong bytes and
  // keeps too few of its frames: it is given the block whole, zeros making up the rest, and the
  // frames the file holds are kept.
  const std::size_t cutBlock = layout.ima && layout.blockAlign ? layout.dataSize % layout.blockAlign : 0;
  std::vector<std::uint8_t> copy;
  if (cutBlock) {
    const std::size_t grown = layout.dataSize - cutBlock + layout.blockAlign;
    copy.assign(data, data + layout.dataStart + layout.dataSize);
    copy.resize(layout.dataStart + grown, 0);
    PutU32(copy.data() + layout.dataStart - 4, static_cast<std::uint32_t>(grown));
  } else if (layout.padMissing) {
    // The loader looks for a next chunk after the pad byte, and gives up when there is no such byte.
    copy.assign(data, data + size);
    copy.push_back(0);
  }
  if (!copy.empty()) {
    data = copy.data();
    size = copy.size();
  }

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

  std::size_t frames = length / (SDL_AUDIO_BITSIZE(wave.format) / 8) / wave.channels;
  if (cutBlock) {
    const std::size_t wholeBlocks = layout.dataSize / layout.blockAlign;
    const std::size_t perBlock = frames / (wholeBlocks + 1);
    frames = wholeBlocks * perBlock + std::min(perBlock, ImaFramesHeld(cutBlock, wave.channels));
  }
  // The fact count cuts a compressed sound's padding off its last block, so loops keep their
  // period; a plain sound's data chunk holds its frames and nothing else, so there it is passed over.
  if (layout.compressed && layout.factFrames >= 0)
    frames = std::min(frames, static_cast<std::size_t>(layout.factFrames));
  if (frames == 0) return Refuse(reason, "no samples");
  // A rate of a few hertz would turn a small file into gigabytes at the mixer's rate.
  const std::size_t converted = ConvertedFrames(frames, wave.freq, audiodevice::kRate) * audiodevice::kChannels;
  if (converted * sizeof(std::int16_t) > kMaxSoundGrowth * fileBytes) return Refuse(reason, "sample rate too low");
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
