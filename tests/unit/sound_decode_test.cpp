// The WAV reader, the ADPCM decoders and the rate converter, on files made here.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/sound_decode.h"
#include "tests/support/sound_files.h"

using kitcore::DecodedSound;
using namespace testing_support;

namespace {

bool Decode(const std::string& file, DecodedSound& out) {
  std::string reason;
  return kitcore::DecodeSoundFile(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), out, reason);
}

std::vector<std::int16_t> Sine(std::size_t frames, int channels, int rate, double hz, double amplitude) {
  std::vector<std::int16_t> s(frames * channels);
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[i * channels + c] = static_cast<std::int16_t>(
          std::lround(amplitude * std::sin(2 * M_PI * hz * (c + 1) * static_cast<double>(i) / rate)));
  return s;
}

// Signal to noise ratio in decibels of a decoded copy against the original.
std::vector<std::int16_t> Plain(const kitcore::SampleBuffer& b) { return {b.begin(), b.end()}; }

double Snr(const std::vector<std::int16_t>& original, const kitcore::SampleBuffer& decoded) {
  double signal = 0, noise = 0;
  for (std::size_t i = 0; i < original.size(); ++i) {
    signal += double(original[i]) * original[i];
    const double e = double(original[i]) - decoded[i];
    noise += e * e;
  }
  return 10 * std::log10(signal / std::max(noise, 1.0));
}

TEST(WavReader, PcmSamplesComeOutExactly) {
  const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768, 256, -256, 12};
  struct Case {
    int channels, bits, rate;
    bool floats = false;
  };
  for (Case c : {Case{1, 16, 44100}, Case{2, 16, 22050}, Case{1, 8, 11025}, Case{2, 8, 8000}, Case{2, 24, 48000},
                 Case{1, 32, 96000}, Case{2, 32, 44100, true}}) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits" << (c.floats ? " float" : ""));
    WavFormat f;
    f.tag = c.floats ? 3 : 1;
    f.channels = c.channels;
    f.rate = c.rate;
    f.bits = c.bits;
    DecodedSound out;
    ASSERT_TRUE(Decode(MakeWavFile(f, c.floats ? FloatBytes(samples) : PcmBytes(samples, c.bits)), out));
    EXPECT_EQ(out.rate, c.rate);
    EXPECT_EQ(out.channels, c.channels);
    ASSERT_EQ(out.samples.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
      EXPECT_EQ(out.samples[i], c.bits == 8 ? static_cast<std::int16_t>((samples[i] >> 8) * 256) : samples[i]);
  }
}

TEST(WavReader, FloatSamplesBeyondFullScaleClipAndNanIsSilence) {
  const float values[] = {1.5f, -2.0f, std::nanf(""), INFINITY, -INFINITY, 0.5f};
  std::string data;
  for (float v : values) data.append(reinterpret_cast<const char*>(&v), 4);
  WavFormat f;
  f.tag = 3;
  f.bits = 32;
  DecodedSound out;
  ASSERT_TRUE(Decode(MakeWavFile(f, data), out));
  EXPECT_EQ(Plain(out.samples), (std::vector<std::int16_t>{32767, -32768, 0, 32767, -32768, 16384}));
}

TEST(WavReader, SkipsOtherChunksIncludingOddSizedOnes) {
  const std::vector<std::int16_t> samples = {5, -5, 7, -7};
  WavFormat f;
  const std::string list = "LIST" + Le32(5) + "INFOx" + std::string(1, '\0');  // odd size, padded
  DecodedSound out;
  ASSERT_TRUE(Decode(MakeWavFile(f, PcmBytes(samples, 16), -1, list), out));
  EXPECT_EQ(Plain(out.samples), samples);
}

TEST(WavReader, ImaAdpcmKnownBlock) {
  // Header: first sample 0, step index 0. Nibble 7 at step 7 adds 11 and moves the index to 8;
  // nibble 0 at step 16 adds 2 and moves it back to 7; nibble 8 at step 14 takes 1 away.
  WavFormat f{0x11, 1, 8000, 4, 8, -1, Le16(9)};
  const std::string block = Le16(0) + std::string{'\0', '\0'} + std::string{'\x07', '\x08', '\0', '\0'};
  DecodedSound out;
  ASSERT_TRUE(Decode(MakeWavFile(f, block), out));
  ASSERT_EQ(out.samples.size(), 9u);
  EXPECT_EQ(out.samples[0], 0);
  EXPECT_EQ(out.samples[1], 11);
  EXPECT_EQ(out.samples[2], 13);
  EXPECT_EQ(out.samples[3], 12);
}

TEST(WavReader, MsAdpcmKnownBlock) {
  // Predictor 0 (256, 0): each sample is the previous one plus nibble times the step.
  // Step 16: nibble 1 adds 16 (step stays 16); nibble 0xF (-1) takes 16 away.
  WavFormat f{2, 1, 8000, 4, 8, -1, MsAdpcmExtra(4)};
  const std::string block = std::string(1, '\0') + Le16(16) + Le16(100) + Le16(50) + std::string(1, '\x1F');
  DecodedSound out;
  ASSERT_TRUE(Decode(MakeWavFile(f, block), out));
  EXPECT_EQ(Plain(out.samples), (std::vector<std::int16_t>{50, 100, 116, 100}));
}

TEST(WavReader, AdpcmRoundTripsKeepTheSignalAndTheFrameCount) {
  struct Case {
    int tag, channels, blockAlign;
  };
  for (Case c : {Case{0x11, 1, 256}, Case{0x11, 2, 512}, Case{2, 1, 256}, Case{2, 2, 512}}) {
    SCOPED_TRACE(testing::Message() << "format " << c.tag << ", " << c.channels << " channels");
    const std::size_t frames = 5000;  // not a whole number of blocks
    const auto signal = Sine(frames, c.channels, 22050, 440, 12000);
    WavFormat f;
    f.tag = c.tag;
    f.channels = c.channels;
    f.rate = 22050;
    f.bits = 4;
    f.blockAlign = c.blockAlign;
    const int perBlock =
        c.tag == 2 ? MsSamplesPerBlock(c.blockAlign, c.channels) : ImaSamplesPerBlock(c.blockAlign, c.channels);
    f.extra = c.tag == 2 ? MsAdpcmExtra(perBlock) : Le16(perBlock);
    const std::string data =
        c.tag == 2 ? EncodeMsAdpcm(signal, c.channels, c.blockAlign) : EncodeImaAdpcm(signal, c.channels, c.blockAlign);
    DecodedSound out;
    ASSERT_TRUE(Decode(MakeWavFile(f, data, frames), out));
    EXPECT_EQ(out.frames(), frames);
    EXPECT_EQ(out.channels, c.channels);
    EXPECT_GT(Snr(signal, out.samples), 25.0);
  }
}

TEST(WavReader, BadFilesAreRefusedWithoutACrash) {
  const std::string good = MakePcmWav({1, 2, 3, 4, 5, 6}, 1, 44100);
  WavFormat fiveChannels;
  fiveChannels.channels = 5;
  WavFormat doubles;
  doubles.tag = 3;
  doubles.bits = 64;
  WavFormat noRate;
  noRate.rate = 0;
  WavFormat ima{0x11, 1, 8000, 4, 3, -1, ""};  // a block too small for its own header
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"RIFF header only", good.substr(0, 12)},
      {"truncated in the data", good.substr(0, good.size() - 3)},
      {"truncated in the format chunk", good.substr(0, 30)},
      {"no data chunk", "RIFF" + Le32(28) + "WAVEfmt " + Le32(16) + good.substr(20, 16)},
      {"five channels", MakeWavFile(fiveChannels, std::string(10, '\0'))},
      {"64-bit float samples", MakeWavFile(doubles, std::string(16, '\0'))},
      {"rate zero", MakeWavFile(noRate, std::string(8, '\0'))},
      {"IMA block smaller than its header", MakeWavFile(ima, std::string(9, '\0'))},
      {"no samples", MakeWavFile(WavFormat{}, "")},
      {"chunk size past the end", good.substr(0, 40) + Le32(0xFFFFFFF0u) + good.substr(44)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedSound out;
    EXPECT_FALSE(Decode(c.bytes, out));
  }
}

// A whole format and data chunk make the sound; whatever follows them is left out and noted, so
// files that players read load here too. A data chunk that really is cut short is refused.
TEST(WavReader, WhatFollowsTheDataChunkIsLeftOutAndNoted) {
  const std::vector<std::int16_t> samples = {5, -5, 7, -7, 9};
  const std::string good = MakePcmWav(samples, 1, 44100);
  const std::string odd = MakePcmWav({}, 1, 44100, 8).substr(0, 40) + Le32(5) + "\x80\x81\x82\x83\x84";
  struct Case {
    const char* name;
    std::string file;
    std::size_t ignored;  // bytes the note tells of, 0 for no note
  };
  const Case cases[] = {
      {"nothing after", good, 0},
      {"an ID3v1 tag", good + "TAG" + std::string(125, 'x'), 128},
      {"three junk bytes", good + "\x01\x02\x03", 3},
      {"twenty junk bytes", good + std::string(20, '\xEE'), 20},
      {"a chunk that runs past the end", good + "LIST" + Le32(1000) + "INFO", 12},
      {"a whole chunk", good + "LIST" + Le32(4) + "INFO", 12},
      {"an odd data chunk without its pad byte", odd, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedSound out;
    std::string reason;
    ASSERT_TRUE(kitcore::DecodeWav(reinterpret_cast<const std::uint8_t*>(c.file.data()), c.file.size(), out, reason))
        << reason;
    EXPECT_EQ(out.frames(), 5u);
    if (c.ignored == 0) {
      EXPECT_EQ(out.note, "");
      continue;
    }
    EXPECT_EQ(Plain(out.samples), samples);
    EXPECT_NE(out.note.find("the " + std::to_string(c.ignored) + " bytes after its data chunk are ignored"),
              std::string::npos)
        << out.note;
  }
  const struct {
    const char* name;
    std::string file;
    const char* reason;
  } refused[] = {
      {"data cut short", good.substr(0, good.size() - 3), "truncated file"},
      {"a chunk before the data that runs past the end",
       MakeWavFile(WavFormat{}, PcmBytes(samples, 16), -1, "LIST" + Le32(1000) + "INFO"),
       "chunk \"LIST\" runs past the end of the file"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    DecodedSound out;
    std::string reason;
    EXPECT_FALSE(kitcore::DecodeWav(reinterpret_cast<const std::uint8_t*>(c.file.data()), c.file.size(), out, reason));
    EXPECT_EQ(reason, c.reason);
  }
}

// What editors export: every sample format, plain and in the extensible header, mono and stereo,
// at common rates. Sixteen bits or more come out exactly; the lossy formats keep the signal.
TEST(WavReader, CommonFormatsLoadInEveryLayout) {
  struct Format {
    const char* name;
    int tag, bits;
    double minSnr;  // 0: every sample exact (8-bit: exact to its top byte)
  };
  const Format formats[] = {
      {"8-bit PCM", 1, 8, 0},   {"16-bit PCM", 1, 16, 0},   {"24-bit PCM", 1, 24, 0},
      {"32-bit PCM", 1, 32, 0}, {"32-bit float", 3, 32, 0}, {"A-law", 6, 8, 35},
      {"mu-law", 7, 8, 35},     {"IMA ADPCM", 0x11, 4, 25}, {"MS ADPCM", 2, 4, 25},
  };
  struct Layout {
    int channels, rate;
  };
  const Layout layouts[] = {{1, 8000}, {2, 11025}, {1, 22050}, {2, 44100}, {1, 48000}, {2, 96000}};
  const std::size_t frames = 5000;  // not a whole number of ADPCM blocks
  for (const Format& f : formats)
    for (bool extensible : {false, true})
      for (const Layout& l : layouts) {
        // No tool writes MS ADPCM in the extensible header: it has no defined place for the predictors.
        if (extensible && f.tag == 2) continue;
        SCOPED_TRACE(testing::Message() << f.name << (extensible ? " extensible, " : ", ") << l.channels
                                        << " channels at " << l.rate);
        const auto signal = Sine(frames, l.channels, l.rate, l.rate / 50.0, 12000);
        WavFormat w;
        w.tag = f.tag;
        w.channels = l.channels;
        w.rate = l.rate;
        w.bits = f.bits;
        std::string data;
        int validBits = f.bits;
        long long fact = -1;
        if (f.tag == 1) {
          data = PcmBytes(signal, f.bits);
        } else if (f.tag == 3) {
          data = FloatBytes(signal);
        } else if (f.tag == 6 || f.tag == 7) {
          data = CompandedBytes(signal, f.tag);
        } else {
          w.blockAlign = 256 * l.channels;
          const bool ima = f.tag == 0x11;
          validBits = ima ? ImaSamplesPerBlock(w.blockAlign, l.channels) : MsSamplesPerBlock(w.blockAlign, l.channels);
          w.extra = ima ? Le16(validBits) : MsAdpcmExtra(validBits);
          data =
              ima ? EncodeImaAdpcm(signal, l.channels, w.blockAlign) : EncodeMsAdpcm(signal, l.channels, w.blockAlign);
          fact = frames;
        }
        if (extensible) {
          w.extra = ExtensibleExtra(validBits, f.tag);
          w.tag = 0xFFFE;
        }
        DecodedSound out;
        std::string reason;
        const std::string file = MakeWavFile(w, data, fact);
        ASSERT_TRUE(kitcore::DecodeWav(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), out, reason))
            << reason;
        EXPECT_EQ(out.rate, l.rate);
        EXPECT_EQ(out.channels, l.channels);
        ASSERT_EQ(out.frames(), frames);
        if (f.minSnr > 0) {
          EXPECT_GT(Snr(signal, out.samples), f.minSnr);
          continue;
        }
        std::vector<std::int16_t> expected = signal;
        if (f.bits == 8)
          for (auto& v : expected) v = static_cast<std::int16_t>((v >> 8) * 256);
        EXPECT_EQ(Plain(out.samples), expected);
      }
}

// The fact chunk's count cuts the padding off a compressed sound's last block. A plain sound's data
// chunk holds its frames and nothing else, so there the count changes nothing, however short.
TEST(WavReader, TheFactCountCutsCompressedSoundsOnly) {
  constexpr std::size_t kFrames = 1000, kFact = 500;
  const auto signal = Sine(kFrames, 1, 8000, 160, 12000);
  const auto format = [](int tag, int bits, const std::string& extra = "") {
    WavFormat f;
    f.tag = tag;
    f.rate = 8000;
    f.bits = bits;
    f.extra = extra;
    return f;
  };
  WavFormat ima = format(0x11, 4, Le16(ImaSamplesPerBlock(256, 1)));
  ima.blockAlign = 256;
  struct Case {
    const char* name;
    WavFormat format;
    std::string data;
    std::size_t frames;
  } cases[] = {
      {"16-bit PCM", format(1, 16), PcmBytes(signal, 16), kFrames},
      {"8-bit PCM", format(1, 8), PcmBytes(signal, 8), kFrames},
      {"32-bit float", format(3, 32), FloatBytes(signal), kFrames},
      {"PCM in the extensible header", format(0xFFFE, 16, ExtensibleExtra(16, 1)), PcmBytes(signal, 16), kFrames},
      {"float in the extensible header", format(0xFFFE, 32, ExtensibleExtra(32, 3)), FloatBytes(signal), kFrames},
      {"A-law", format(6, 8), CompandedBytes(signal, 6), kFact},
      {"mu-law in the extensible header", format(0xFFFE, 8, ExtensibleExtra(8, 7)), CompandedBytes(signal, 7), kFact},
      {"IMA ADPCM", ima, EncodeImaAdpcm(signal, 1, 256), kFact},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedSound out;
    ASSERT_TRUE(Decode(MakeWavFile(c.format, c.data, kFact), out));
    EXPECT_EQ(out.frames(), c.frames);
  }
}

// The loader's IMA ADPCM against a decoder of the test's own, mono and stereo, the last block cut to
// every length: by the fact chunk's count (the block whole in the file), or by the end of the data.
// Every frame kept is the file's own, and no whole frame the file holds is lost.
TEST(WavReader, ImaAdpcmCutAnywhereInItsLastBlockMatchesAReferenceDecoder) {
  for (int channels : {1, 2}) {
    const int blockAlign = 36 * channels;
    const std::size_t perBlock = ImaSamplesPerBlock(blockAlign, channels), frames = 3 * perBlock;
    const std::string data = EncodeImaAdpcm(Sine(frames, channels, 8000, 300, 20000), channels, blockAlign);
    const std::vector<std::int16_t> whole = DecodeImaAdpcm(data, channels, blockAlign);
    ASSERT_EQ(whole.size(), frames * channels);
    const WavFormat format{0x11, channels, 8000, 4, blockAlign, -1, Le16(static_cast<int>(perBlock))};
    for (std::size_t fact = 2 * perBlock + 1; fact <= frames; ++fact) {
      SCOPED_TRACE(testing::Message() << channels << " channels, a fact count of " << fact);
      DecodedSound out;
      ASSERT_TRUE(Decode(MakeWavFile(format, data, static_cast<long long>(fact)), out));
      EXPECT_EQ(Plain(out.samples), std::vector<std::int16_t>(whole.begin(), whole.begin() + fact * channels));
    }
    for (std::size_t bytes = 2 * blockAlign + 1; bytes < data.size(); ++bytes) {
      SCOPED_TRACE(testing::Message() << channels << " channels, " << bytes << " bytes of data");
      const std::string cut = data.substr(0, bytes);
      DecodedSound out;
      ASSERT_TRUE(Decode(MakeWavFile(format, cut), out));
      EXPECT_EQ(Plain(out.samples), DecodeImaAdpcm(cut, channels, blockAlign));
    }
  }
}

// What a file declares (rate, lengths, block layout) never makes its sound, converted for the
// mixer, more than a fixed multiple of the file's size: such a file is refused instead.
TEST(WavReader, NothingAFileDeclaresOutgrowsTheFile) {
  const auto tone = Sine(6000, 1, 8000, 160, 12000);
  const auto withRate = [&](int rate, int bits = 16) {
    WavFormat f;
    f.rate = rate;
    f.bits = bits;
    return MakeWavFile(f, PcmBytes(tone, bits));
  };
  const std::string good = withRate(8000);
  const std::string imaData = EncodeImaAdpcm(tone, 1, 256);
  const WavFormat imaFormat{0x11, 1, 8000, 4, 256, -1, Le16(505)};
  const WavFormat overfullBlocks{0x11, 1, 8000, 4, 256, -1, Le16(60000)};  // more than a block holds
  // The data chunk after a fact chunk, so that SDL's loader stops looking and reads the data.
  std::string hugeData = MakeWavFile(imaFormat, imaData, 6000);
  hugeData.replace(hugeData.find("data") + 4, 4, Le32(0xFFFFFFF0u));
  struct Case {
    const char* name;
    std::string file;
    bool loads;
  };
  const Case cases[] = {
      {"12 KB at 1 Hz", withRate(1), false},
      {"8-bit at 100 Hz", withRate(100, 8), false},
      {"8-bit at 1000 Hz", withRate(1000, 8), true},
      {"16-bit at 8000 Hz", good, true},
      {"data chunk declaring 4 GiB", good.substr(0, 40) + Le32(0xFFFFFFF0u) + good.substr(44), false},
      {"data chunk declaring 4 GiB after a fact chunk", hugeData, false},
      {"RIFF size of 4 GiB", "RIFF" + Le32(0xFFFFFFF0u) + good.substr(8), true},
      {"fact chunk of 4 billion frames", MakeWavFile(imaFormat, imaData, 0xFFFFFFF0u), true},
      {"IMA blocks declaring 60000 samples each", MakeWavFile(overfullBlocks, imaData), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedSound out;
    std::string reason;
    const bool loaded =
        kitcore::DecodeWav(reinterpret_cast<const std::uint8_t*>(c.file.data()), c.file.size(), out, reason);
    EXPECT_EQ(loaded, c.loads) << reason;
    if (!loaded) continue;
    const std::size_t bytes = kitcore::ConvertForMixer(out, 44100).size() * sizeof(std::int16_t);
    EXPECT_LE(bytes, kitcore::kMaxSoundGrowth * c.file.size());
  }
}

TEST(RateConversion, LengthScalesExactlyAndLevelsHold) {
  struct Case {
    int rate;
    std::size_t frames, expected;
  };
  for (Case c : {Case{22050, 22050, 44100}, Case{11025, 1001, 4004}, Case{48000, 48000, 44100}, Case{44100, 777, 777},
                 Case{8000, 3, 17}}) {
    SCOPED_TRACE(c.rate);
    DecodedSound in;
    in.rate = c.rate;
    in.channels = 1;
    in.samples.assign(c.frames, 1234);
    const auto out = kitcore::ConvertForMixer(in, 44100);
    ASSERT_EQ(out.size(), c.expected * 2);
    for (std::int16_t s : out) ASSERT_EQ(s, 1234);  // mono goes to both sides, levels unchanged
  }
}

TEST(RateConversion, DoublingInterpolatesBetweenSamples) {
  DecodedSound in;
  in.rate = 22050;
  in.channels = 2;
  in.samples = {0, 100, 1000, -100, 2000, 300};
  const auto out = kitcore::ConvertForMixer(in, 44100);
  EXPECT_EQ(Plain(out), (std::vector<std::int16_t>{0, 100, 500, 0, 1000, -100, 1500, 100, 2000, 300, 2000, 300}));
}

}  // namespace
