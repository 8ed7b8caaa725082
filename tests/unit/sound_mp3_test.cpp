// MP3 decoding, on files encoded here with a LAME info tag (which carries the encoder's delay and
// padding, so a gapless decoder gives back exactly the frames that went in).
#include <gtest/gtest.h>
#include <lame/lame.h>

#include <cmath>

#include "platform/core/sound_decode.h"
#include "platform/core/sound_record.h"
#include "platform/frame.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/sound.h"
#include "tests/support/temp_dir.h"

using namespace testing_support;

namespace {

std::vector<std::int16_t> Tone(std::size_t frames, int channels, int rate) {
  std::vector<std::int16_t> s(frames * channels);
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[i * channels + c] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 330 * (c + 1) * double(i) / rate));
  return s;
}

std::string EncodeMp3(const std::vector<std::int16_t>& pcm, int channels, int rate) {
  lame_t gf = lame_init();
  lame_set_in_samplerate(gf, rate);
  lame_set_out_samplerate(gf, rate);
  lame_set_num_channels(gf, channels);
  lame_set_mode(gf, channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(gf, 96);
  lame_set_bWriteVbrTag(gf, 1);
  lame_set_quality(gf, 5);
  if (lame_init_params(gf) < 0) {
    lame_close(gf);
    return {};
  }
  const int frames = static_cast<int>(pcm.size() / channels);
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
  if (tagSize <= file.size()) file.replace(0, tagSize, reinterpret_cast<const char*>(tag), tagSize);
  return file;
}

bool Decode(const std::string& file, kitcore::DecodedSound& out) {
  std::string reason;
  return kitcore::DecodeSoundFile(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), out, reason);
}

TEST(Mp3Decoder, GaplessDecodingGivesBackTheExactFrameCount) {
  struct Case {
    int channels, rate;
    std::size_t frames;
  };
  for (Case c : {Case{1, 44100, 44100}, Case{2, 44100, 12345}, Case{1, 22050, 22050}, Case{2, 32000, 40000}}) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate);
    const std::string file = EncodeMp3(Tone(c.frames, c.channels, c.rate), c.channels, c.rate);
    ASSERT_FALSE(file.empty());
    kitcore::DecodedSound out;
    ASSERT_TRUE(Decode(file, out));
    EXPECT_EQ(out.rate, c.rate);
    EXPECT_EQ(out.channels, c.channels);
    EXPECT_EQ(out.frames(), c.frames);
  }
}

TEST(Mp3Decoder, GarbageIsRefusedWithoutACrash) {
  const std::string good = EncodeMp3(Tone(4410, 1, 44100), 1, 44100);
  std::string noise(8192, '\0');
  std::uint32_t x = 12345;
  for (char& ch : noise) {
    x = x * 1664525u + 1013904223u;
    ch = static_cast<char>(x >> 24);
  }
  for (const std::string& bad : {std::string(), std::string("ID3"), noise, std::string(5000, '\xFF')}) {
    kitcore::DecodedSound out;
    EXPECT_FALSE(Decode(bad, out)) << bad.size();
  }
  // Damage inside a real file must not crash; it may or may not still decode.
  std::string damaged = good;
  for (std::size_t i = 600; i < damaged.size(); i += 97) damaged[i] = noise[i % noise.size()];
  kitcore::DecodedSound out;
  Decode(damaged, out);
  Decode(good.substr(0, good.size() / 2), out);
}

class Mp3Playback : public testing::Test {
 protected:
  void SetUp() override {
    headless::Install(headless::Script{});
    ASSERT_EQ(StartKit(), 0);
  }
  void TearDown() override { EndKit(); }
  TempWorkingDir dir;
};

TEST_F(Mp3Playback, ALoopedTrackWrapsSeamlessly) {
  const std::size_t frames = 11025;
  WriteFileBytes("track.mp3", EncodeMp3(Tone(frames, 2, 44100), 2, 44100));
  const int track = LoadSound("track.mp3", 3, -1);
  ASSERT_GT(track, 0);
  const auto& samples = kitcore::FindSound(track)->samples;
  ASSERT_EQ(samples.size(), frames * 2);
  ASSERT_EQ(PlaySound(track, 3, 1), 0);
  const auto out = headless::MixAudio(static_cast<int>(frames * 2 + 500));
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], samples[i % samples.size()]) << i;
  // The decoded tone is whole at the seam too: no jump wider than the tone's own steepest step.
  int steepest = 0, seam = 0;
  for (std::size_t i = 2; i < samples.size(); i += 2) steepest = std::max(steepest, std::abs(samples[i] - samples[i - 2]));
  seam = std::abs(out[frames * 2] - out[frames * 2 - 2]);
  EXPECT_LE(seam, steepest * 3 / 2);
}

TEST_F(Mp3Playback, TracksDecodedAfterTheirLoadComeOutWholeInAnyOrderOfUse) {
  // Loads return before the music is decoded; whichever track is used first is decoded first.
  const std::size_t lengths[] = {30000, 4410, 22050, 44100, 12345};
  std::vector<int> tracks;
  for (std::size_t i = 0; i < std::size(lengths); ++i) {
    const std::string name = "t" + std::to_string(i) + ".mp3";
    WriteFileBytes(name, EncodeMp3(Tone(lengths[i], 1, 44100), 1, 44100));
    tracks.push_back(LoadSound(name.c_str(), 3, -1));
    ASSERT_GT(tracks.back(), 0);
  }
  for (int i : {4, 0, 2, 1, 3}) {
    ASSERT_EQ(PlaySound(tracks[i], 3, 1), 0);
    EXPECT_EQ(kitcore::FindSound(tracks[i])->samples.size(), lengths[i] * 2) << i;
  }
  EXPECT_EQ(SetSoundVolume(128, tracks[1]), 0);
  EXPECT_EQ(IsSoundPlaying(tracks[3]), 1);
}

TEST_F(Mp3Playback, EndingTheKitWhileTracksWaitToBeDecodedIsSafe) {
  for (int i = 0; i < 4; ++i) {
    const std::string name = "t" + std::to_string(i) + ".mp3";
    WriteFileBytes(name, EncodeMp3(Tone(44100, 2, 44100), 2, 44100));
    ASSERT_GT(LoadSound(name.c_str(), 3, -1), 0);
  }
  EndKit();
  EXPECT_EQ(PlaySound(1, 1, 1), -1);
  headless::Install(headless::Script{});
  ASSERT_EQ(StartKit(), 0);
  const int again = LoadSound("t0.mp3", 3, -1);
  EXPECT_EQ(again, 1);
  EXPECT_EQ(kitcore::FindSound(again)->samples.size(), 44100u * 2);
}

}  // namespace
