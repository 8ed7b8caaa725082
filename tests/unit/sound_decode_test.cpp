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
  };
  for (Case c : {Case{1, 16, 44100}, Case{2, 16, 22050}, Case{1, 8, 11025}, Case{2, 8, 8000}}) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits");
    DecodedSound out;
    ASSERT_TRUE(Decode(MakePcmWav(samples, c.channels, c.rate, c.bits), out));
    EXPECT_EQ(out.rate, c.rate);
    EXPECT_EQ(out.channels, c.channels);
    ASSERT_EQ(out.samples.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
      EXPECT_EQ(out.samples[i], c.bits == 8 ? static_cast<std::int16_t>((samples[i] >> 8) * 256) : samples[i]);
  }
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
  WavFormat floats;
  floats.tag = 3;
  floats.bits = 32;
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
      {"float samples", MakeWavFile(floats, std::string(8, '\0'))},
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

TEST(RateConversion, LengthScalesExactlyAndLevelsHold) {
  struct Case {
    int rate;
    std::size_t frames, expected;
  };
  for (Case c : {Case{22050, 22050, 44100}, Case{11025, 1001, 4004}, Case{48000, 48000, 44100},
                 Case{44100, 777, 777}, Case{8000, 3, 17}}) {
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
