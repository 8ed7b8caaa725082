// Our own RIFF/WAVE reader, so both backends decode the same: PCM 8/16-bit, IMA and MS ADPCM.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/core/sound_decode.h"

namespace kitcore {
namespace {

constexpr int kFormatPcm = 0x0001;
constexpr int kFormatMsAdpcm = 0x0002;
constexpr int kFormatImaAdpcm = 0x0011;
constexpr int kFormatExtensible = 0xFFFE;
constexpr int kMaxRate = 384000;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::int16_t S16(const std::uint8_t* p) { return static_cast<std::int16_t>(U16(p)); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct Format {
  int tag = 0;
  int channels = 0;
  int rate = 0;
  std::uint32_t bytesPerSecond = 0;
  int blockAlign = 0;
  int bits = 0;
  const std::uint8_t* extra = nullptr;  // the bytes after cbSize
  std::size_t extraSize = 0;
};

bool ReadFormat(const std::uint8_t* p, std::size_t size, Format& f) {
  if (size < 16) return false;
  f.tag = U16(p);
  f.channels = U16(p + 2);
  f.rate = static_cast<int>(std::min<std::uint32_t>(U32(p + 4), kMaxRate + 1));
  f.bytesPerSecond = U32(p + 8);
  f.blockAlign = U16(p + 12);
  f.bits = U16(p + 14);
  if (size >= 18) {
    std::size_t cb = U16(p + 16);
    f.extra = p + 18;
    f.extraSize = std::min(cb, size - 18);
  }
  if (f.tag == kFormatExtensible && f.extraSize >= 22) f.tag = U16(f.extra + 6);  // the sub-format's tag
  return true;
}

void DecodePcm(const Format& f, const std::uint8_t* d, std::size_t size, SampleBuffer& out) {
  const std::size_t bytes = static_cast<std::size_t>(f.bits / 8);
  const std::size_t count = size / f.blockAlign * f.channels;
  out.resize(count);
  for (std::size_t i = 0; i < count; ++i, d += bytes)
    out[i] = bytes == 1 ? static_cast<std::int16_t>((d[0] - 128) * 256) : S16(d);
}

constexpr std::array<int, 89> kImaSteps = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr std::array<int, 16> kImaIndexShift = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

struct ImaState {
  int sample = 0;
  int index = 0;
  std::int16_t Next(int nibble) {
    const int step = kImaSteps[index];
    int diff = step >> 3;
    if (nibble & 1) diff += step >> 2;
    if (nibble & 2) diff += step >> 1;
    if (nibble & 4) diff += step;
    sample = std::clamp(nibble & 8 ? sample - diff : sample + diff, -32768, 32767);
    index = std::clamp(index + kImaIndexShift[nibble], 0, 88);
    return static_cast<std::int16_t>(sample);
  }
};

// Each block starts with one header per channel (the first sample and the step index), then the
// channels take turns with four bytes (eight samples) at a time, low nibble first.
bool DecodeIma(const Format& f, const std::uint8_t* d, std::size_t size, SampleBuffer& out,
               std::string& reason) {
  const int ch = f.channels;
  const std::size_t align = f.blockAlign;
  if (align < static_cast<std::size_t>(4 * ch) || (align - 4 * ch) % (4 * ch) != 0) {
    reason = "bad IMA ADPCM block size";
    return false;
  }
  for (std::size_t pos = 0; pos + 4 * ch <= size; pos += align) {
    const std::size_t blockSize = std::min(align, size - pos);
    const std::uint8_t* b = d + pos;
    ImaState st[2];
    for (int c = 0; c < ch; ++c) {
      st[c].sample = S16(b + 4 * c);
      st[c].index = std::min<int>(b[4 * c + 2], 88);
    }
    for (int c = 0; c < ch; ++c) out.push_back(static_cast<std::int16_t>(st[c].sample));
    // Whole groups of four bytes per channel only; a cut-off last block keeps what is whole.
    const std::size_t groups = (blockSize - 4 * ch) / (4 * ch);
    const std::size_t first = out.size();
    out.resize(first + groups * 8 * ch);
    for (std::size_t g = 0; g < groups; ++g) {
      for (int c = 0; c < ch; ++c) {
        const std::uint8_t* q = b + 4 * ch + (g * ch + c) * 4;
        for (int k = 0; k < 4; ++k) {
          const std::size_t at = first + (g * 8 + 2 * k) * ch + c;
          out[at] = st[c].Next(q[k] & 0x0F);
          out[at + ch] = st[c].Next(q[k] >> 4);
        }
      }
    }
  }
  return true;
}

constexpr std::array<int, 16> kMsAdapt = {230, 230, 230, 230, 307, 409, 512, 614,
                                          768, 614, 512, 409, 307, 230, 230, 230};
constexpr std::array<std::array<int, 2>, 7> kMsStandardCoefs = {
    {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}}};

constexpr int kMaxDelta = 0x7FFFFFFF / 768;

struct MsState {
  int c1 = 0, c2 = 0, delta = 0, s1 = 0, s2 = 0;
  std::int16_t Next(int nibble) {
    const int signedNibble = nibble >= 8 ? nibble - 16 : nibble;
    const long long predicted = (static_cast<long long>(s1) * c1 + static_cast<long long>(s2) * c2) / 256 +
                                static_cast<long long>(signedNibble) * delta;
    s2 = s1;
    s1 = static_cast<int>(std::clamp<long long>(predicted, -32768, 32767));
    // A damaged stream could grow the step without end; keep it where the products still fit.
    delta = std::clamp(kMsAdapt[nibble] * delta / 256, 16, kMaxDelta);
    return static_cast<std::int16_t>(s1);
  }
};

// Each block starts with the predictor, step and two history samples of every channel, the older
// sample first in the output; then the nibbles, high nibble first, channels taking turns.
bool DecodeMsAdpcm(const Format& f, const std::uint8_t* d, std::size_t size, SampleBuffer& out,
                   std::string& reason) {
  const int ch = f.channels;
  const std::size_t header = 7 * ch;
  std::vector<std::array<int, 2>> coefs(kMsStandardCoefs.begin(), kMsStandardCoefs.end());
  if (f.extraSize >= 4) {
    const std::size_t n = U16(f.extra + 2);
    if (n >= 7 && 4 + 4 * n <= f.extraSize) {
      coefs.resize(n);
      for (std::size_t i = 0; i < n; ++i) coefs[i] = {S16(f.extra + 4 + 4 * i), S16(f.extra + 6 + 4 * i)};
    }
  }
  if (static_cast<std::size_t>(f.blockAlign) < header) {
    reason = "bad MS ADPCM block size";
    return false;
  }
  for (std::size_t pos = 0; pos + header <= size; pos += f.blockAlign) {
    const std::size_t blockSize = std::min<std::size_t>(f.blockAlign, size - pos);
    const std::uint8_t* b = d + pos;
    MsState st[2];
    for (int c = 0; c < ch; ++c) {
      const std::size_t predictor = b[c];
      if (predictor >= coefs.size()) {
        reason = "bad MS ADPCM predictor";
        return false;
      }
      st[c].c1 = coefs[predictor][0];
      st[c].c2 = coefs[predictor][1];
      st[c].delta = S16(b + ch + 2 * c);
      st[c].s1 = S16(b + 3 * ch + 2 * c);
      st[c].s2 = S16(b + 5 * ch + 2 * c);
    }
    for (int c = 0; c < ch; ++c) out.push_back(static_cast<std::int16_t>(st[c].s2));
    for (int c = 0; c < ch; ++c) out.push_back(static_cast<std::int16_t>(st[c].s1));
    // Nibbles come in whole frames: one per channel.
    const std::size_t nibbles = (blockSize - header) * 2 / ch * ch;
    for (std::size_t n = 0; n < nibbles; ++n) {
      const std::uint8_t byte = b[header + n / 2];
      out.push_back(st[n % ch].Next(n % 2 == 0 ? byte >> 4 : byte & 0x0F));
    }
  }
  return true;
}

}  // namespace

bool DecodeWav(const std::uint8_t* data, std::size_t size, DecodedSound& out, std::string& reason) {
  out = DecodedSound{};
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    reason = "not a RIFF/WAVE file";
    return false;
  }
  Format f;
  bool haveFormat = false;
  const std::uint8_t* pcm = nullptr;
  std::size_t pcmSize = 0;
  std::size_t factFrames = 0;
  bool haveFact = false;
  std::size_t pos = 12;
  while (pos + 8 <= size) {
    const std::uint8_t* chunk = data + pos;
    const std::size_t chunkSize = U32(chunk + 4);
    const std::size_t available = size - pos - 8;
    if (chunkSize > available) {
      reason = "truncated file";
      return false;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (!ReadFormat(chunk + 8, chunkSize, f)) {
        reason = "short format chunk";
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "fact", 4) == 0 && chunkSize >= 4) {
      factFrames = U32(chunk + 8);
      haveFact = true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && !pcm) {
      pcm = chunk + 8;
      pcmSize = chunkSize;
    }
    pos += 8 + chunkSize + (chunkSize & 1);
  }
  if (!haveFormat || !pcm) {
    reason = haveFormat ? "no data chunk" : "no format chunk";
    return false;
  }
  if (f.channels < 1 || f.channels > 2 || f.rate < 1 || f.rate > kMaxRate || f.blockAlign < 1) {
    reason = "unsupported channels, rate or block size";
    return false;
  }
  bool ok = false;
  if (f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16) && f.blockAlign == f.channels * f.bits / 8) {
    DecodePcm(f, pcm, pcmSize, out.samples);
    ok = true;
  } else if (f.tag == kFormatImaAdpcm && f.bits == 4) {
    ok = DecodeIma(f, pcm, pcmSize, out.samples, reason);
  } else if (f.tag == kFormatMsAdpcm && f.bits == 4) {
    ok = DecodeMsAdpcm(f, pcm, pcmSize, out.samples, reason);
  } else {
    reason = "unsupported sample format";
  }
  if (!ok) return false;
  // Compressed data ends on a whole block; the fact chunk tells how many frames of it are real.
  if (f.tag != kFormatPcm && haveFact && factFrames * f.channels < out.samples.size())
    out.samples.resize(factFrames * f.channels);
  if (out.samples.empty()) {
    reason = "no samples";
    return false;
  }
  out.rate = f.rate;
  out.channels = f.channels;
  out.seconds = f.bytesPerSecond ? static_cast<long long>(pcmSize / f.bytesPerSecond)
                                 : static_cast<long long>(out.frames() / f.rate);
  return true;
}

bool DecodeSoundFile(const std::uint8_t* data, std::size_t size, DecodedSound& out, std::string& reason) {
  if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
    return DecodeWav(data, size, out, reason);
  return DecodeMp3(data, size, out, reason);
}

}  // namespace kitcore
