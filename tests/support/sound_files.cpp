/*
 * Builds sound fixtures as byte strings: RIFF/WAVE files with several sample formats, ADPCM data
 * from encoders that track their state exactly as a decoder does, a reference IMA decoder, and MP3
 * files through LAME whose info-tag frame count can be read or rewritten. Every multi-byte field
 * goes through Le16 and Le32, so the output is little-endian on any host.
 */
#include "tests/support/sound_files.h"

#include <lame/lame.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace testing_support {

// Keeps the low 16 bits, low byte first: 0x1234 gives 34 12, and -1 gives FF FF.
std::string Le16(int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

std::string MakeWavFile(const WavFormat& f, const std::string& data, long long factFrames,
                        const std::string& chunksBeforeData) {
  // Two channels of 16 bits give a 4-byte block, which is 176400 bytes a second at 44100 Hz; a
  // blockAlign that is set, or a bytesPerSecond of 0 or more, is written as given.
  const int blockAlign = f.blockAlign ? f.blockAlign : f.channels * f.bits / 8;
  const long long perSecond = f.bytesPerSecond >= 0 ? f.bytesPerSecond : static_cast<long long>(f.rate) * blockAlign;
  std::string fmt = Le16(f.tag) + Le16(f.channels) + Le32(f.rate) + Le32(static_cast<std::uint32_t>(perSecond)) +
                    Le16(blockAlign) + Le16(f.bits);
  // The plain header is 16 bytes; with extra bytes it becomes 18 plus their length, because cbSize
  // is added.
  if (!f.extra.empty()) fmt += Le16(static_cast<int>(f.extra.size())) + f.extra;
  std::string body = "WAVEfmt " + Le32(static_cast<std::uint32_t>(fmt.size())) + fmt;
  // RIFF chunks start on even offsets, so an odd-sized chunk gets a pad byte that its own size
  // leaves out but the RIFF size counts.
  if (fmt.size() % 2) body += '\0';
  if (factFrames >= 0) body += "fact" + Le32(4) + Le32(static_cast<std::uint32_t>(factFrames));
  body += chunksBeforeData;
  body += "data" + Le32(static_cast<std::uint32_t>(data.size())) + data;
  if (data.size() % 2) body += '\0';
  return "RIFF" + Le32(static_cast<std::uint32_t>(body.size())) + body;
}

std::string PcmBytes(const std::vector<std::int16_t>& samples, int bits) {
  std::string out;
  for (std::int16_t s : samples) {
    // 8-bit PCM is unsigned: the top byte of the sample plus 128, so -32768 becomes 0 and 0
    // becomes 128.
    if (bits == 8) out += static_cast<char>((s >> 8) + 128);
    // Wider samples get filler bytes below the sample (one for 24 bits, two for 32), because the
    // low bytes come first.
    if (bits == 24) out += '\x5A';
    if (bits == 32) out += Le16(0x1234);
    if (bits > 8) out += Le16(s);
  }
  return out;
}

std::string FloatBytes(const std::vector<std::int16_t>& samples) {
  std::string out;
  for (std::int16_t s : samples) {
    const float f = s / 32768.0f;
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    out += Le32(u);
  }
  return out;
}

namespace {
// The companding segment of a magnitude: 0 below 256, then one more for each doubling, up to 7.
int Segment(int magnitude) {
  // The search goes down from bit 14: a magnitude of 1000 first has bit 9 (512) set, so its
  // segment is 2.
  int segment = 7;
  while (segment > 0 && (magnitude & (1 << (7 + segment))) == 0) --segment;
  return segment;
}

std::uint8_t ALaw(int pcm) {
  const int sign = pcm >= 0 ? 0x80 : 0;
  // A negative sample uses -pcm - 1, so -1 has magnitude 0 and -32768 has 32767.
  const int magnitude = std::min(pcm >= 0 ? pcm : -pcm - 1, 32767);
  const int segment = Segment(magnitude);
  // The mantissa is the four bits just below the leading one: 1000 in segment 2 gives (1000 >> 5)
  // & 15 = 15.
  const int mantissa = (magnitude >> (segment == 0 ? 4 : segment + 3)) & 0x0F;
  return static_cast<std::uint8_t>((sign | segment << 4 | mantissa) ^ 0x55);
}

std::uint8_t MuLaw(int pcm) {
  const int sign = pcm < 0 ? 0x80 : 0;
  // The clamp keeps the biased magnitude at no more than 32635 + 0x84 = 32767.
  const int magnitude = std::min(pcm < 0 ? -pcm : pcm, 32635) + 0x84;
  const int segment = Segment(magnitude);
  const int mantissa = (magnitude >> (segment + 3)) & 0x0F;
  // The whole code is inverted: 0 has magnitude 132, which is segment 0 with mantissa 0, so it is
  // written as 0xFF.
  return static_cast<std::uint8_t>(~(sign | segment << 4 | mantissa));
}
}  // namespace

std::string CompandedBytes(const std::vector<std::int16_t>& samples, int tag) {
  std::string out;
  for (std::int16_t s : samples) out += static_cast<char>(tag == 6 ? ALaw(s) : MuLaw(s));
  return out;
}

std::string ExtensibleExtra(int validBits, int tag) {
  // Valid bits, a zero speaker mask, the plain tag as the sub-format identifier's first two bytes,
  // then its 14 fixed bytes: 22 bytes in all.
  return Le16(validBits) + Le32(0) + Le16(tag) + std::string("\0\0\0\0\x10\0\x80\0\0\xAA\0\x38\x9B\x71", 14);
}

std::string MakePcmWav(const std::vector<std::int16_t>& samples, int channels, int rate, int bits) {
  WavFormat f;
  f.channels = channels;
  f.rate = rate;
  f.bits = bits;
  return MakeWavFile(f, PcmBytes(samples, bits));
}

std::vector<std::int16_t> ConstantSamples(std::size_t frames, int channels, std::int16_t level) {
  return std::vector<std::int16_t>(frames * channels, level);
}

namespace {
constexpr std::array<int, 89> kImaSteps = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr std::array<int, 16> kImaIndexShift = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

struct ImaEncoder {
  int sample = 0, index = 0;
  int Encode(int target) {
    int step = kImaSteps[index];
    int diff = target - sample;
    int nibble = 0;
    if (diff < 0) nibble = 8, diff = -diff;
    // Compares the difference with step, step/2 and step/4 in turn: with step 7 and diff 12, 12 >=
    // 7 sets 4 and leaves 5, 5 >= 3 sets 2 and leaves 2, and 2 >= 1 sets 1, so the nibble is 7.
    if (diff >= step) nibble |= 4, diff -= step;
    if (diff >= step >> 1) nibble |= 2, diff -= step >> 1;
    if (diff >= step >> 2) nibble |= 1;
    // Follow the decoder exactly so the two stay in step.
    int d = step >> 3;
    if (nibble & 1) d += step >> 2;
    if (nibble & 2) d += step >> 1;
    if (nibble & 4) d += step;
    sample = std::clamp(nibble & 8 ? sample - d : sample + d, -32768, 32767);
    // Nibbles 4 to 7 raise the index by 2 to 8 and the others lower it by 1, always within the
    // 89-entry table.
    index = std::clamp(index + kImaIndexShift[nibble], 0, 88);
    return nibble;
  }
};

std::int16_t At(const std::vector<std::int16_t>& s, std::size_t frame, int channels, int c) {
  const std::size_t i = frame * channels + c;
  // Frames past the end read as 0, so a last block that is cut short is padded with silence.
  return i < s.size() ? s[i] : 0;
}
}  // namespace

// Each header takes 4 bytes a channel and carries the first sample, and every other byte holds two
// samples: a 1024-byte mono block holds (1024 - 4) * 2 + 1 = 2041.
int ImaSamplesPerBlock(int blockAlign, int channels) { return (blockAlign - 4 * channels) * 2 / channels + 1; }
// MS headers take 7 bytes a channel and carry two samples: a 256-byte mono block holds (256 - 7) *
// 2 + 2 = 500.
int MsSamplesPerBlock(int blockAlign, int channels) { return (blockAlign - 7 * channels) * 2 / channels + 2; }

std::string EncodeImaAdpcm(const std::vector<std::int16_t>& samples, int ch, int blockAlign) {
  // Only whole frames are encoded, and channels must be at most two, the size of enc.
  const std::size_t frames = samples.size() / ch;
  const std::size_t perBlock = ImaSamplesPerBlock(blockAlign, ch);
  std::string out;
  ImaEncoder enc[2];  // the step index carries over from block to block
  for (std::size_t start = 0; start < frames; start += perBlock) {
    std::string block;
    for (int c = 0; c < ch; ++c) {
      // The header stores this exact sample, and the encoder restarts from it so that its
      // prediction matches the decoder's.
      enc[c].sample = At(samples, start, ch, c);
      block += Le16(enc[c].sample) + std::string(1, static_cast<char>(enc[c].index)) + std::string(1, '\0');
    }
    // A group is eight samples of one channel in four bytes, with the earlier sample in the low
    // nibble; channels alternate group by group.
    const std::size_t groups = (perBlock - 1) / 8;
    for (std::size_t g = 0; g < groups; ++g)
      for (int c = 0; c < ch; ++c)
        for (int k = 0; k < 4; ++k) {
          const std::size_t f = start + 1 + g * 8 + 2 * k;
          const int lo = enc[c].Encode(At(samples, f, ch, c));
          const int hi = enc[c].Encode(At(samples, f + 1, ch, c));
          block += static_cast<char>(lo | hi << 4);
        }
    out += block;
  }
  return out;
}

std::vector<std::int16_t> DecodeImaAdpcm(const std::string& data, int ch, int blockAlign) {
  std::vector<std::int16_t> out;
  // A block needs at least its headers to be decoded; a last short block is decoded only as far as
  // its bytes go.
  for (std::size_t start = 0; start + 4 * ch <= data.size(); start += blockAlign) {
    const std::string text = data.substr(start, blockAlign);
    const std::vector<std::uint8_t> block(text.begin(), text.end());
    std::vector<std::vector<std::int16_t>> channel(ch);
    int sample[2], index[2];
    for (int c = 0; c < ch; ++c) {
      sample[c] = static_cast<std::int16_t>(block[4 * c] | block[4 * c + 1] << 8);
      // The index byte is read as signed and clamped to 0..88, so any byte is a valid index into
      // the step table.
      index[c] = std::clamp(static_cast<int>(static_cast<std::int8_t>(block[4 * c + 2])), 0, 88);
      channel[c].push_back(static_cast<std::int16_t>(sample[c]));
    }
    for (std::size_t i = 4 * ch; i < block.size(); ++i) {
      // After the headers, bytes come in runs of four for each channel in turn: with two channels,
      // bytes 0-3 are channel 0, bytes 4-7 channel 1, then bytes 8-11 channel 0 again.
      const int c = static_cast<int>((i - 4 * ch) / 4 % ch);
      for (int nibble : {block[i] & 0x0F, block[i] >> 4}) {
        const int step = kImaSteps[index[c]];
        int delta = step >> 3;
        if (nibble & 4) delta += step;
        if (nibble & 2) delta += step >> 1;
        if (nibble & 1) delta += step >> 2;
        sample[c] = std::clamp(nibble & 8 ? sample[c] - delta : sample[c] + delta, -32768, 32767);
        index[c] = std::clamp(index[c] + kImaIndexShift[nibble], 0, 88);
        channel[c].push_back(static_cast<std::int16_t>(sample[c]));
      }
    }
    std::size_t frames = channel[0].size();
    for (const auto& samples : channel) frames = std::min(frames, samples.size());
    for (std::size_t f = 0; f < frames; ++f)
      for (int c = 0; c < ch; ++c) out.push_back(channel[c][f]);
  }
  return out;
}

std::string MsAdpcmExtra(int samplesPerBlock) {
  static const int coefs[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
  // Samples per block and the number of coefficient pairs come first, then each pair as two signed
  // 16-bit values; -256 is written as 00 FF.
  std::string extra = Le16(samplesPerBlock) + Le16(7);
  for (auto& c : coefs) extra += Le16(c[0]) + Le16(c[1]);
  return extra;
}

std::string EncodeMsAdpcm(const std::vector<std::int16_t>& samples, int ch, int blockAlign) {
  static const int adapt[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
  const std::size_t frames = samples.size() / ch;
  const std::size_t perBlock = MsSamplesPerBlock(blockAlign, ch);
  std::string out;
  for (std::size_t start = 0; start < frames; start += perBlock) {
    // Predictor 1 (512, -256): straight-line extrapolation from the two previous samples.
    int s1[2], s2[2], delta[2];
    std::string block;
    for (int c = 0; c < ch; ++c) block += '\1';
    for (int c = 0; c < ch; ++c) {
      s2[c] = At(samples, start, ch, c);
      s1[c] = At(samples, start + 1, ch, c);
      delta[c] = std::max(16, std::abs(s1[c] - s2[c]) / 2);
      block += Le16(delta[c]);
    }
    // The header stores the second sample (s1) before the first (s2), and the nibbles begin at the
    // third frame.
    for (int c = 0; c < ch; ++c) block += Le16(s1[c]);
    for (int c = 0; c < ch; ++c) block += Le16(s2[c]);
    int pending = -1;
    for (std::size_t f = start + 2; f < start + perBlock; ++f)
      for (int c = 0; c < ch; ++c) {
        // Predicts 2 * s1 - s2, so after 100 then 200 it predicts 300.
        const int predicted = (s1[c] * 512 + s2[c] * -256) / 256;
        const int target = At(samples, f, ch, c);
        const int error = target - predicted;
        // Rounds error / delta to the nearest integer, with halves away from zero, then clamps it
        // to a signed nibble: an error of 40 with delta 16 gives (40 + 8) / 16 = 3.
        int q = error >= 0 ? (error + delta[c] / 2) / delta[c] : -((-error + delta[c] / 2) / delta[c]);
        q = std::clamp(q, -8, 7);
        const int nibble = q & 0x0F;
        // The encoder moves on from the decoded value, not the target, just as the decoder will.
        const int value = std::clamp(predicted + q * delta[c], -32768, 32767);
        s2[c] = s1[c];
        s1[c] = value;
        // delta is scaled by adapt[nibble] / 256 with a floor of 16: nibble 3 with delta 16 gives
        // 230 * 16 / 256 = 14, which is raised to 16.
        delta[c] = std::max(16, adapt[nibble] * delta[c] / 256);
        // Two nibbles make one byte, high half first; pending carries a half-filled byte across
        // channels and frames.
        if (pending < 0) {
          pending = nibble;
        } else {
          block += static_cast<char>(pending << 4 | nibble);
          pending = -1;
        }
      }
    out += block;
  }
  return out;
}

std::vector<std::int16_t> ToneSamples(std::size_t frames, int channels, int rate) {
  std::vector<std::int16_t> s(frames * channels);
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[i * channels + c] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 330 * (c + 1) * double(i) / rate));
  return s;
}

std::string EncodeMp3(const std::vector<std::int16_t>& pcm, int channels, int rate, bool tagged) {
  lame_t gf = lame_init();
  lame_set_in_samplerate(gf, rate);
  lame_set_out_samplerate(gf, rate);
  lame_set_num_channels(gf, channels);
  lame_set_mode(gf, channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(gf, 96);
  lame_set_bWriteVbrTag(gf, tagged ? 1 : 0);
  lame_set_disable_reservoir(gf, tagged ? 0 : 1);
  lame_set_quality(gf, 5);
  if (lame_init_params(gf) < 0) {
    lame_close(gf);
    return {};
  }
  const int frames = static_cast<int>(pcm.size() / channels);
  // Room for 1.25 bytes a frame plus 14400, shared by the encode and the flush that writes after
  // it.
  std::vector<unsigned char> out(frames * 5 / 4 + 7200 * 2);
  std::vector<std::int16_t> copy = pcm;
  int n = channels == 1 ? lame_encode_buffer(gf, copy.data(), copy.data(), frames, out.data(), out.size())
                        : lame_encode_buffer_interleaved(gf, copy.data(), frames, out.data(), out.size());
  n += lame_encode_flush(gf, out.data() + n, out.size() - n);
  // The info tag goes in place of the empty first frame that the encoder reserved for it.
  unsigned char tag[4096];
  const std::size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
  lame_close(gf);
  std::string file(reinterpret_cast<const char*>(out.data()), n);
  // The replacement is skipped when the tag is longer than the whole file.
  if (tagged && tagSize <= file.size()) file.replace(0, tagSize, reinterpret_cast<const char*>(tag), tagSize);
  return file;
}

namespace {
// Where the info tag's frame count is: after "Info" or "Xing" and four bytes of flags, the first
// of which says the count is there. npos when the first frame holds none.
std::size_t InfoFrameCountAt(const std::string& file) {
  for (const char* id : {"Info", "Xing"}) {
    const std::size_t at = file.find(id);
    // The id must begin within the first 64 bytes, with its flags and count inside the file, and
    // the low bit of the last flags byte must be set: "Info" at offset 36 puts the count at 44.
    if (at != std::string::npos && at < 64 && at + 12 <= file.size() && (file[at + 7] & 1)) return at + 8;
  }
  return std::string::npos;
}
}  // namespace

std::string WithInfoFrameCount(std::string file, std::uint32_t frames) {
  const std::size_t at = InfoFrameCountAt(file);
  if (at == std::string::npos) return {};
  // The count is written big-endian, most significant byte first: 1000 becomes 00 00 03 E8.
  for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(frames >> (24 - 8 * i));
  return file;
}

std::uint32_t InfoFrameCount(const std::string& file) {
  const std::size_t at = InfoFrameCountAt(file);
  if (at == std::string::npos) return 0;
  std::uint32_t frames = 0;
  for (int i = 0; i < 4; ++i) frames = frames << 8 | static_cast<unsigned char>(file[at + i]);
  return frames;
}

}  // namespace testing_support
