// MP3 decoding, on files encoded here with a LAME info tag (which carries the encoder's delay and
// padding, so a gapless decoder gives back exactly the frames that went in).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/audio_device.h"
#include "platform/core/sound_decode.h"
#include "platform/core/sound_record.h"
#include "platform/frame.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/sound.h"
#include "tests/support/sound_files.h"
#include "tests/support/temp_dir.h"

using namespace testing_support;

namespace {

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
    const std::string file = EncodeMp3(ToneSamples(c.frames, c.channels, c.rate), c.channels, c.rate);
    ASSERT_FALSE(file.empty());
    kitcore::DecodedSound out;
    ASSERT_TRUE(Decode(file, out));
    EXPECT_EQ(out.rate, c.rate);
    EXPECT_EQ(out.channels, c.channels);
    EXPECT_EQ(out.frames(), c.frames);
  }
}

TEST(Mp3Decoder, GarbageIsRefusedWithoutACrash) {
  const std::string good = EncodeMp3(ToneSamples(4410, 1, 44100), 1, 44100);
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

// What the device should hear of a track: the whole file decoded at once and converted at once.
kitcore::SampleBuffer Reference(const std::string& file) {
  kitcore::DecodedSound whole;
  if (!Decode(file, whole)) return {};
  return kitcore::ConvertForMixer(whole, audiodevice::kRate);
}

// Mixes frames frames in the device's 1024-frame pulls.
std::vector<std::int16_t> MixInPulls(std::size_t frames) {
  std::vector<std::int16_t> out;
  while (out.size() < frames * 2) {
    const auto part = headless::MixAudio(static_cast<int>(std::min<std::size_t>(1024, frames - out.size() / 2)));
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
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
  WriteFileBytes("track.mp3", EncodeMp3(ToneSamples(frames, 2, 44100), 2, 44100));
  const int track = LoadSound("track.mp3", 3, -1);
  ASSERT_GT(track, 0);
  const auto& samples = kitcore::FindSound(track)->samples;
  ASSERT_EQ(samples.size(), frames * 2);
  ASSERT_EQ(PlaySound(track, 3, 1), 0);
  const auto out = headless::MixAudio(static_cast<int>(frames * 2 + 500));
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], samples[i % samples.size()]) << i;
  // The decoded tone is whole at the seam too: no jump wider than the tone's own steepest step.
  int steepest = 0, seam = 0;
  for (std::size_t i = 2; i < samples.size(); i += 2)
    steepest = std::max(steepest, std::abs(samples[i] - samples[i - 2]));
  seam = std::abs(out[frames * 2] - out[frames * 2 - 2]);
  EXPECT_LE(seam, steepest * 3 / 2);
}

TEST_F(Mp3Playback, ALoopedStreamedTrackIsTheWholeDecodeAtEveryRate) {
  // Two seconds, well past the part decoded at load, at the game's own rate and at others: every
  // sample of two turns of the loop is the one the whole file decodes to, in pulls or at once.
  struct Case {
    int channels, rate;
    std::size_t frames;
    bool pulls;
  };
  for (Case c : {Case{2, 44100, 88200, true}, Case{1, 22050, 44100, true}, Case{2, 32000, 64000, false}}) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate);
    const std::string file = EncodeMp3(ToneSamples(c.frames, c.channels, c.rate), c.channels, c.rate);
    WriteFileBytes("track.mp3", file);
    const auto samples = Reference(file);
    ASSERT_EQ(samples.size(), kitcore::ConvertedFrames(c.frames, c.rate, 44100) * 2);
    const int track = LoadSound("track.mp3", 3, -1);
    ASSERT_GT(track, 0);
    ASSERT_EQ(PlaySound(track, 3, 1), 0);
    const std::size_t frames = samples.size() / 2;
    const auto out = c.pulls ? MixInPulls(frames * 2 + 500) : headless::MixAudio(static_cast<int>(frames * 2 + 500));
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], samples[i % samples.size()]) << i;
    // At the rate it was made at, the tone is whole at the seam too: no jump wider than its own
    // steepest step (the encoder's filters blur the ends of the others).
    int steepest = 0;
    for (std::size_t i = 2; i < samples.size(); i += 2)
      steepest = std::max(steepest, std::abs(samples[i] - samples[i - 2]));
    if (c.rate == 44100) {
      EXPECT_LE(std::abs(out[frames * 2] - out[frames * 2 - 2]), steepest * 3 / 2);
    }
    StopSound(track);
    headless::MixAudio(kitcore::kFadeFrames);
  }
}

TEST_F(Mp3Playback, TracksPlayInAnyOrderAndAFirstPlaySoundsInTheSamePull) {
  // Nothing is decoded behind the loads' backs; whichever track is played first sounds at once,
  // and a track keeps its compressed file and a short decoded start, not its whole length (one
  // no longer than that start is simply kept whole).
  const std::size_t lengths[] = {30000, 4410, 22050, 44100, 12345};
  std::vector<int> tracks;
  std::vector<kitcore::SampleBuffer> references;
  for (std::size_t i = 0; i < std::size(lengths); ++i) {
    const std::string name = "t" + std::to_string(i) + ".mp3";
    const std::string file = EncodeMp3(ToneSamples(lengths[i], 1, 44100), 1, 44100);
    WriteFileBytes(name, file);
    references.push_back(Reference(file));
    tracks.push_back(LoadSound(name.c_str(), 3, -1));
    ASSERT_GT(tracks.back(), 0);
  }
  for (int i : {4, 0, 2, 1, 3}) {
    SCOPED_TRACE(i);
    ASSERT_EQ(PlaySound(tracks[i], 1, 1), 0);
    const auto out = headless::MixAudio(64);
    for (std::size_t k = 0; k < out.size(); ++k) ASSERT_EQ(out[k], references[i][k]) << k;
    StopSound(tracks[i]);
    headless::MixAudio(kitcore::kFadeFrames);
    const kitcore::SoundRecord& r = *kitcore::FindSound(tracks[i]);
    EXPECT_EQ(r.voices[1].frames(), lengths[i]);
    if (lengths[i] > 11025) {
      EXPECT_TRUE(r.samples.empty());
      ASSERT_NE(r.stream, nullptr);
      EXPECT_LE(r.stream->headFrames(), 11025u);
    } else {
      EXPECT_EQ(r.samples.size(), lengths[i] * 2) << "no longer than its check: kept whole";
    }
  }
  EXPECT_EQ(SetSoundVolume(128, tracks[1]), 0);
  EXPECT_EQ(PlaySound(tracks[3], 3, 1), 0);
  EXPECT_EQ(IsSoundPlaying(tracks[3]), 1);
}

TEST_F(Mp3Playback, AStopKeepsThePlaceAndAPlayNotFromTheStartGoesOnFromThere) {
  const std::string file = EncodeMp3(ToneSamples(88200, 2, 44100), 2, 44100);
  WriteFileBytes("track.mp3", file);
  const auto samples = Reference(file);
  const int track = LoadSound("track.mp3", 3, -1);
  ASSERT_EQ(PlaySound(track, 3, 1), 0);  // voice 1
  const std::size_t stopAt = 50000;      // well past the start decoded at load
  MixInPulls(stopAt);
  ASSERT_EQ(StopSound(track), 0);
  headless::MixAudio(kitcore::kFadeFrames);
  EXPECT_EQ(headless::MixAudio(1)[0], 0);
  const kitcore::SoundRecord& r = *kitcore::FindSound(track);
  EXPECT_EQ(r.voices[1].position, stopAt);
  // Voice 2 takes up where voice 1 stopped. The decoder seeks there, so the samples may differ a
  // little from a decode that ran through, but a wrong place would differ by the tone's whole swing.
  ASSERT_EQ(PlaySound(track, 1, 0), 0);
  EXPECT_EQ(r.voices[2].position, stopAt);
  const auto out = MixInPulls(20000);
  int worst = 0;
  for (std::size_t i = 0; i < out.size(); ++i) worst = std::max(worst, std::abs(out[i] - samples[stopAt * 2 + i]));
  EXPECT_LE(worst, 400);
  // The rest plays to the end, once.
  MixInPulls(88200 - stopAt - 20000);
  EXPECT_EQ(IsSoundPlaying(track), 0);
}

// A track stops where the device has got to in it, whether in the start decoded at load or further
// on where its voice decodes, with the refill ahead of it or not, or right before the loop's seam:
// what follows is the track from that place falling to silence over the fade, then silence; and
// the voice keeps its place.
TEST_F(Mp3Playback, AStoppedTrackFadesOutFromWhereItWas) {
  const std::string file = EncodeMp3(ToneSamples(88200, 2, 44100), 2, 44100);
  WriteFileBytes("track.mp3", file);
  const auto samples = Reference(file);
  const std::size_t frames = samples.size() / 2;
  const int track = LoadSound("track.mp3", 3, -1);
  ASSERT_GT(track, 0);
  kitcore::SoundRecord& r = *kitcore::FindSound(track);
  constexpr int kFade = kitcore::kFadeFrames;
  struct Case {
    std::size_t stopAt;
    bool refill;
  };
  for (Case c : {Case{5000, false}, Case{30000, false}, Case{30000, true}, Case{frames - 100, true}}) {
    SCOPED_TRACE(testing::Message() << "stopped at " << c.stopAt << (c.refill ? ", refilled ahead" : ""));
    ASSERT_EQ(PlaySound(track, 3, 1), 0);
    const kitcore::Voice& voice = r.voices[r.currentVoice];
    for (std::size_t done = 0; done < c.stopAt; done += 1024) {
      if (c.refill) voice.stream->Refill();
      headless::MixAudio(static_cast<int>(std::min<std::size_t>(1024, c.stopAt - done)));
    }
    ASSERT_EQ(voice.position, c.stopAt);
    ASSERT_EQ(StopSound(track), 0);
    EXPECT_EQ(IsSoundPlaying(track), 0);
    const auto after = headless::MixAudio(kFade + 500);
    for (std::size_t i = 0; i < after.size(); ++i) {
      const int frame = static_cast<int>(i / 2);
      const int from = samples[(c.stopAt + frame) % frames * 2 + i % 2];
      ASSERT_NEAR(after[i], frame < kFade ? from * (kFade - frame) / kFade : 0, 1) << i;
    }
    EXPECT_EQ(voice.position, c.stopAt);
  }
}

TEST_F(Mp3Playback, OverlappingLoopsOfOneTrackEachKeepTheirOwnPlace) {
  const std::string file = EncodeMp3(ToneSamples(66150, 1, 22050), 1, 22050);
  WriteFileBytes("track.mp3", file);
  const auto samples = Reference(file);
  const std::size_t frames = samples.size() / 2;
  const int track = LoadSound("track.mp3", 3, -1);
  ASSERT_EQ(PlaySound(track, 3, 1), 0);
  const std::size_t lead = 70001;
  MixInPulls(lead);
  ASSERT_EQ(PlaySound(track, 3, 1), 0);  // a second loop on voice 2, from the start
  const auto out = MixInPulls(frames + 3000);
  for (std::size_t i = 0; i < out.size(); ++i)
    ASSERT_EQ(out[i], samples[(lead * 2 + i) % samples.size()] + samples[i % samples.size()]) << i;
}

TEST_F(Mp3Playback, ATrackThatBreaksWhilePlayingStopsSilentlyAndIsLoggedOnce) {
  const std::string file = EncodeMp3(ToneSamples(88200, 2, 44100), 2, 44100);
  const auto samples = Reference(file);
  WriteFileBytes("broken.mp3", file);
  const int track = LoadSound("broken.mp3", 3, -1);
  ASSERT_GT(track, 0);
  // The second half of the file turns out unreadable only once the track plays (its load checked
  // the start and counted the frame headers).
  auto& encoded = kitcore::FindSound(track)->stream->encoded;
  std::fill(encoded.begin() + encoded.size() / 2, encoded.end(), 0);
  WriteFileBytes("level.wav", MakePcmWav(ConstantSamples(200000, 1, 1000), 1, 44100));
  const int effect = LoadSound("level.wav", 3, -1);
  ASSERT_EQ(PlaySound(track, 3, 1), 0);
  ASSERT_EQ(PlaySound(effect, 1, 1), 0);
  const auto out = MixInPulls(150000);
  // The track as decoded up to the break, then the effect alone: no noise, no stray samples.
  std::size_t broke = 0;
  while (broke < out.size() && out[broke] == samples[broke] + 1000) ++broke;
  EXPECT_GT(broke, 11025u * 2) << "it played past its start";
  EXPECT_LT(broke, 88200u * 2) << "it broke before its end";
  for (std::size_t i = broke; i < out.size(); ++i) ASSERT_EQ(out[i], 1000) << i;
  EXPECT_EQ(IsSoundPlaying(track), -1);
  EXPECT_EQ(PlaySound(track, 3, 1), -1);
  EXPECT_EQ(IsSoundPlaying(effect), 1);
  EndKit();
  const std::string log = ReadFileBytes("Log.txt");
  const auto at = log.find("broken.mp3");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(log.find("broken.mp3", at + 1), std::string::npos);
}

TEST_F(Mp3Playback, ATrackLongerThanThreeMinutesPlaysAsOneStream) {
  // The length comes from the whole file, not from the start its load decodes. One second of
  // frames, repeated: 200 seconds of sound in a file made at once.
  const std::string second = EncodeMp3(ToneSamples(22050, 1, 22050), 1, 22050, false);
  std::string file;
  for (int i = 0; i < 200; ++i) file += second;
  WriteFileBytes("long.mp3", file);
  kitcore::DecodedSound start;
  std::string reason;
  ASSERT_TRUE(
      kitcore::DecodeMp3(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), start, reason, 22050));
  const auto samples = kitcore::ConvertForMixer(start, 44100);
  const int track = LoadSound("long.mp3", 3, -1);
  ASSERT_GT(track, 0);
  const kitcore::SoundRecord& r = *kitcore::FindSound(track);
  EXPECT_EQ(r.isStream, 1);
  ASSERT_EQ(r.voices.size(), 1u);
  EXPECT_GE(r.voices[0].frames(), 200u * 44100 - 2 * 1152);
  ASSERT_EQ(PlaySound(track, 3, 1), 0);
  const auto first = MixInPulls(30000);
  // Played again: the one stream starts over instead of a second copy joining it, while what it
  // was playing fades out over the first frames.
  ASSERT_EQ(PlaySound(track, 3, 1), 0);
  const auto again = MixInPulls(30000);
  for (std::size_t i = 0; i < first.size(); ++i) {
    ASSERT_EQ(first[i], samples[i]) << i;
    const int frame = static_cast<int>(i / 2);
    const int fading = frame < kitcore::kFadeFrames
                           ? samples[30000 * 2 + i] * (kitcore::kFadeFrames - frame) / kitcore::kFadeFrames
                           : 0;
    ASSERT_NEAR(again[i], samples[i] + fading, 1) << i;
  }
  StopSound(track);
  EXPECT_EQ(IsSoundPlaying(track), 0);
}

TEST_F(Mp3Playback, EndingTheKitWhileTracksPlayIsSafe) {
  for (int i = 0; i < 4; ++i) {
    const std::string name = "t" + std::to_string(i) + ".mp3";
    WriteFileBytes(name, EncodeMp3(ToneSamples(44100, 2, 44100), 2, 44100));
    ASSERT_GT(LoadSound(name.c_str(), 3, -1), 0);
    PlaySound(i + 1, 3, 1);
  }
  MixInPulls(30000);
  EndKit();
  EXPECT_EQ(PlaySound(1, 1, 1), -1);
  headless::Install(headless::Script{});
  ASSERT_EQ(StartKit(), 0);
  const int again = LoadSound("t0.mp3", 3, -1);
  EXPECT_EQ(again, 1);
  EXPECT_EQ(kitcore::FindSound(again)->voices[0].frames(), 44100u);
}

// A file that decodes shorter than it says (cut short, or an info tag that counts more frames than
// there are) is as long as what it decodes to: it loops there with every sample it has, plays again
// whenever asked and is logged once, whether the mixer decodes it or a refill has gone ahead of it.
TEST_F(Mp3Playback, ATrackThatDecodesShorterThanItsFileSaysLoopsAtItsRealEnd) {
  const std::string whole = EncodeMp3(ToneSamples(132300, 2, 44100), 2, 44100);
  const std::string slow = EncodeMp3(ToneSamples(33075, 1, 22050), 1, 22050);
  struct Case {
    const char* what;
    std::string file;
  };
  const Case cases[] = {{"cut to 30 %", whole.substr(0, whole.size() * 3 / 10)},
                        {"tag counts twice its frames", WithInfoFrameCount(slow, InfoFrameCount(slow) * 2)}};
  int n = 0;
  for (const Case& c : cases)
    for (bool refill : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (refill ? ", refilled ahead" : ", the mixer decoding"));
      const std::string name = "short" + std::to_string(n++) + ".mp3";
      WriteFileBytes(name, c.file);
      const auto samples = Reference(c.file);
      const std::size_t frames = samples.size() / 2;
      ASSERT_GT(frames, 22050u);
      const int track = LoadSound(name.c_str(), 3, -1);
      ASSERT_GT(track, 0);
      kitcore::SoundRecord* record = kitcore::FindSound(track);
      ASSERT_NE(record->stream, nullptr);
      // What the thread does between the device's pulls.
      const auto pull = [&](std::size_t count) {
        std::vector<std::int16_t> out;
        while (out.size() < count * 2) {
          if (refill)
            for (auto& cursor : record->cursors) cursor->Refill();
          const auto part = headless::MixAudio(static_cast<int>(std::min<std::size_t>(1024, count - out.size() / 2)));
          out.insert(out.end(), part.begin(), part.end());
        }
        return out;
      };
      ASSERT_EQ(PlaySound(track, 3, 1), 0);
      const auto looped = pull(frames * 2 + 3000);
      for (std::size_t i = 0; i < looped.size(); ++i) ASSERT_EQ(looped[i], samples[i % samples.size()]) << i;
      EXPECT_EQ(record->voices[1].frames(), frames);
      ASSERT_EQ(IsSoundPlaying(track), 1);
      ASSERT_EQ(StopSound(track), 0);
      pull(kitcore::kFadeFrames);
      // Played again, once: it sounds from its start to its real end and stops there.
      ASSERT_EQ(PlaySound(track, 1, 1), 0);
      const auto again = pull(frames + 100);
      for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(again[i], samples[i]) << i;
      for (std::size_t i = samples.size(); i < again.size(); ++i) ASSERT_EQ(again[i], 0) << i;
      EXPECT_EQ(IsSoundPlaying(track), 0);
      EXPECT_EQ(PlaySound(track, 3, 1), 0);
      EXPECT_EQ(IsSoundPlaying(track), 1);
      StopSound(track);
    }
  EndKit();
  const std::string log = ReadFileBytes("Log.txt");
  for (int i = 0; i < n; ++i) {
    const std::string name = "short" + std::to_string(i) + ".mp3";
    const auto at = log.find(name);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find(name, at + 1), std::string::npos) << log;
    const std::string line = log.substr(at, log.find('\n', at) - at);
    EXPECT_NE(line.find("ends at"), std::string::npos) << line;
  }
  EXPECT_EQ(log.find("cannot decode"), std::string::npos) << log;
}

}  // namespace
