// Music decoded while it plays, one voice's decoder at a time: what the refill decodes ahead of the
// mixer, driven here step by step at the places where it can go wrong (a track's end, the loop's
// seam, a stop and a replay), must leave what is heard exactly the whole file's decode.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stop_token>
#include <thread>

#include "platform/core/mixer.h"
#include "platform/core/sound_decode.h"
#include "platform/core/sound_stream.h"
#include "tests/support/sound_files.h"

using namespace testing_support;
using kitcore::StreamCursor;

namespace {

constexpr int kDeviceRate = 44100;
// What a load decodes of a track before it plays.
constexpr std::size_t kCheckFrames = 11025;

struct Fixture {
  const char* what;
  std::string file;
  kitcore::SampleBuffer samples;  // the whole file decoded and converted at once
};

// A stereo track at the device's rate, a mono one at half of it, and one cut short of the length
// its frame headers give.
const std::vector<Fixture>& Fixtures() {
  static const std::vector<Fixture> fixtures = [] {
    std::vector<Fixture> all;
    const std::string cut = EncodeMp3(ToneSamples(88200, 2, kDeviceRate), 2, kDeviceRate);
    all.push_back({"stereo at 44100", EncodeMp3(ToneSamples(50000, 2, kDeviceRate), 2, kDeviceRate), {}});
    all.push_back({"mono at 22050", EncodeMp3(ToneSamples(22050, 1, 22050), 1, 22050), {}});
    all.push_back({"cut short", cut.substr(0, cut.size() * 6 / 10), {}});
    for (Fixture& f : all) {
      kitcore::DecodedSound whole;
      std::string reason;
      if (kitcore::DecodeSoundFile(reinterpret_cast<const std::uint8_t*>(f.file.data()), f.file.size(), whole, reason))
        f.samples = kitcore::ConvertForMixer(whole, kDeviceRate);
    }
    return all;
  }();
  return fixtures;
}

// One looping voice of a track, pulled as the device pulls and released when it stops, as the
// kit's mixer does.
struct Player {
  explicit Player(const Fixture& fixture, std::size_t checkFrames = kCheckFrames) : fixture(fixture) {
    std::string reason;
    opened =
        kitcore::OpenStreamSource({fixture.file.begin(), fixture.file.end()}, checkFrames, kDeviceRate, source, reason);
    cursor = std::make_unique<StreamCursor>(source, kDeviceRate);
    voice.stream = cursor.get();
    voice.playing = voice.looping = true;
  }

  // Mixes count frames in pulls of at most 1024, after each of which refill (when set) runs.
  std::vector<std::int32_t> Pull(std::size_t count, bool refill = false) {
    std::vector<std::int32_t> out(count * 2, 0);
    for (std::size_t done = 0; done < count;) {
      const std::size_t n = std::min<std::size_t>(1024, count - done);
      kitcore::MixVoice(voice, out.data() + done * 2, static_cast<int>(n));
      if (!voice.playing) cursor->Release();
      if (refill) cursor->Refill();
      done += n;
    }
    return out;
  }
  // The frame of the whole decode that position p of the loop plays.
  std::size_t Wrapped(std::size_t p) const { return p % (fixture.samples.size() / 2); }
  // Checks that out, heard from loop position from on, is the whole decode, sample for sample.
  ::testing::AssertionResult Heard(const std::vector<std::int32_t>& out, std::size_t from) const {
    for (std::size_t i = 0; i < out.size(); ++i) {
      const std::int32_t want = fixture.samples[Wrapped(from + i / 2) * 2 + i % 2];
      if (out[i] != want)
        return ::testing::AssertionFailure()
               << "frame " << from + i / 2 << ": heard " << out[i] << ", the file has " << want;
    }
    return ::testing::AssertionSuccess();
  }

  const Fixture& fixture;
  kitcore::StreamSource source;
  std::unique_ptr<StreamCursor> cursor;
  kitcore::Voice voice;
  bool opened = false;
};

TEST(StreamRefill, FixturesAreLongerThanTheirStartAndTheCutOneEndsEarly) {
  for (const Fixture& f : Fixtures()) {
    SCOPED_TRACE(f.what);
    Player p(f);
    ASSERT_TRUE(p.opened);
    EXPECT_GT(f.samples.size() / 2, p.source.headFrames() + 2 * StreamCursor::kAheadFrames);
    EXPECT_EQ(p.source.frames() > f.samples.size() / 2, std::string(f.what) == "cut short");
  }
}

// A refill at any distance before the end decodes up to the end and stops there: the track stays
// whole, the voice wraps onto its start, and what waits is exactly the rest of the track.
TEST(StreamRefill, JustBeforeTheEndItDecodesToTheEndAndNoFurther) {
  const std::size_t distances[] = {1,
                                   700,
                                   StreamCursor::kStepFrames,
                                   StreamCursor::kStepFrames + 1,
                                   StreamCursor::kAheadFrames - 1,
                                   StreamCursor::kAheadFrames + 300};
  for (const Fixture& f : Fixtures())
    for (std::size_t d : distances) {
      SCOPED_TRACE(testing::Message() << f.what << ", " << d << " frames before the end");
      Player p(f);
      const std::size_t frames = f.samples.size() / 2;
      const std::size_t at = frames - d;
      ASSERT_TRUE(p.Heard(p.Pull(at), 0));
      // One step first: a device pull's worth, or what is left.
      EXPECT_TRUE(p.cursor->RefillStep());
      EXPECT_EQ(p.cursor->FramesAhead(), std::min(d, StreamCursor::kStepFrames));
      p.cursor->Refill();
      EXPECT_FALSE(p.source.broken) << p.source.Failure();
      EXPECT_EQ(p.cursor->FramesAhead(), std::min(d, StreamCursor::kAheadFrames));
      EXPECT_FALSE(p.cursor->RefillStep()) << "nothing more to decode before the mixer reads on";
      if (d <= StreamCursor::kAheadFrames) {
        EXPECT_EQ(p.cursor->frames(), frames) << "the refill found where it ends";
      }
      ASSERT_TRUE(p.Heard(p.Pull(d + 3000), at));
      EXPECT_TRUE(p.voice.playing);
      EXPECT_EQ(p.voice.position, 3000u);
    }
}

// Around the loop's seam the refill runs once, at one chosen place: before the wrap, in the start
// decoded at load, at its last frame, right after it. The next turn sounds as the first did.
TEST(StreamRefill, AcrossTheLoopSeamEveryTurnIsTheWholeDecode) {
  for (const Fixture& f : Fixtures()) {
    const std::size_t frames = f.samples.size() / 2;
    Player probe(f);
    const std::size_t head = probe.source.headFrames();
    const std::size_t places[] = {frames - 5, frames + 1, frames + head - 1, frames + head, frames + head + 1};
    for (std::size_t place : places) {
      SCOPED_TRACE(testing::Message() << f.what << ", refilled at " << place << " of a turn of " << frames);
      Player p(f);
      ASSERT_TRUE(p.Heard(p.Pull(place), 0));
      p.cursor->Refill();
      const std::size_t rest = frames + head + 2 * StreamCursor::kAheadFrames - place;
      ASSERT_TRUE(p.Heard(p.Pull(rest), place));
      EXPECT_FALSE(p.source.broken) << p.source.Failure();
    }
    // And with the refill after every pull, as the sound thread keeps it, for three turns.
    SCOPED_TRACE(testing::Message() << f.what << ", refilled after every pull");
    Player p(f);
    ASSERT_TRUE(p.Heard(p.Pull(frames * 3, true), 0));
  }
}

// A stop, then a play from the start or from where it stopped, with or without a pull between
// them (the kit's mixer releases a stopped voice's decoder at its next pull): nothing decoded for
// the old place is heard at the new one, wherever the refill runs.
TEST(StreamRefill, AfterAStopAndAReplayNothingOfTheOldPlaceIsHeard) {
  const Fixture& f = Fixtures()[0];
  struct Case {
    bool pullBetween, fromStart;
  };
  for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << (c.pullBetween ? "a pull between, " : "at once, ")
                                    << (c.fromStart ? "from the start" : "from where it stopped"));
    Player p(f);
    const std::size_t head = p.source.headFrames();
    const std::size_t stopAt = head + 3 * StreamCursor::kAheadFrames + 100;
    ASSERT_TRUE(p.Heard(p.Pull(stopAt, true), 0));
    EXPECT_EQ(p.cursor->FramesAhead(), StreamCursor::kAheadFrames);
    p.voice.playing = false;
    if (c.pullBetween) {
      EXPECT_EQ(p.Pull(1), std::vector<std::int32_t>(2, 0));
      EXPECT_EQ(p.cursor->FramesAhead(), 0u) << "a stopped voice keeps no decoder";
    }
    p.voice.playing = true;
    if (c.fromStart) p.voice.position = 0;
    // The refill runs before the first pull of the new play, then after each.
    p.cursor->Refill();
    const std::size_t from = p.voice.position;
    const auto out = p.Pull(stopAt + 2 * StreamCursor::kAheadFrames, true);
    if (c.fromStart || !c.pullBetween) {
      ASSERT_TRUE(p.Heard(out, from));
    } else {
      // A decoder that starts at a stopped place seeks there, so its first samples may differ a
      // little from a decode that ran through; a wrong place would differ by the tone's whole swing.
      std::int32_t worst = 0;
      for (std::size_t i = 0; i < out.size(); ++i)
        worst = std::max(worst, std::abs(out[i] - f.samples[p.Wrapped(from + i / 2) * 2 + i % 2]));
      EXPECT_LE(worst, 400);
    }
    EXPECT_FALSE(p.source.broken) << p.source.Failure();
  }
}

// A 48 kHz track whose info tag counts more frames than it decodes to, loaded with a check that
// decodes exactly as far as the track goes: the start decoded at load reaches the real end, yet the
// length still is the headers' count. A voice that has played that start stands exactly on the
// real end before any decoder has found it; the decoder that finds it gives nothing more, and the
// voice must wrap to its start, or end and rewind, as at any end, the track unbroken.
TEST(StreamRefill, AVoiceStandingOnTheNewlyFoundEndWrapsOrEnds) {
  const std::string encoded = EncodeMp3(ToneSamples(20000, 2, 48000), 2, 48000);
  Fixture f{"48 kHz, tag counting twice its frames", WithInfoFrameCount(encoded, InfoFrameCount(encoded) * 2), {}};
  kitcore::DecodedSound whole;
  std::string reason;
  ASSERT_TRUE(
      kitcore::DecodeSoundFile(reinterpret_cast<const std::uint8_t*>(f.file.data()), f.file.size(), whole, reason))
      << reason;
  ASSERT_EQ(whole.rate, 48000);
  f.samples = kitcore::ConvertForMixer(whole, kDeviceRate);
  const std::size_t frames = f.samples.size() / 2;
  for (bool looping : {true, false})
    for (bool refill : {false, true}) {
      SCOPED_TRACE(testing::Message() << (looping ? "looping" : "once")
                                      << (refill ? ", refilled ahead" : ", the mixer decoding"));
      Player p(f, whole.frames());
      ASSERT_TRUE(p.opened);
      ASSERT_EQ(p.source.headFrames(), frames) << "the start decoded at load ends where the track does";
      ASSERT_GT(p.source.frames(), frames) << "the headers count more";
      p.voice.looping = looping;
      if (looping) {
        EXPECT_TRUE(p.Heard(p.Pull(2 * frames + 3000, refill), 0));
        EXPECT_TRUE(p.voice.playing);
        EXPECT_EQ(p.voice.position, 3000u);
      } else {
        const auto out = p.Pull(frames + 3000, refill);
        EXPECT_TRUE(p.Heard({out.begin(), out.begin() + static_cast<std::ptrdiff_t>(frames * 2)}, 0));
        EXPECT_EQ(std::count(out.begin() + static_cast<std::ptrdiff_t>(frames * 2), out.end(), 0),
                  static_cast<std::ptrdiff_t>(3000 * 2))
            << "silence after the end";
        EXPECT_FALSE(p.voice.playing);
        EXPECT_EQ(p.voice.position, 0u) << "rewound";
      }
      EXPECT_EQ(p.source.frames(), frames) << "the real end found";
      EXPECT_FALSE(p.source.broken) << p.source.Failure();
    }
}

// The sound thread sleeps until the mixer asks for it. Asked only when half of what is decoded
// ahead has been used, it wakes a few times a second, yet the mixer never reaches frames it would
// have to decode itself, and what is heard over two turns of the loop is the whole decode.
TEST(StreamRefill, ARefillRunOnlyWhenTheMixerAsksKeepsAheadOfIt) {
  for (const Fixture& f : Fixtures()) {
    SCOPED_TRACE(f.what);
    Player p(f);
    EXPECT_FALSE(p.cursor->WantsRefill()) << "a voice that has not played yet";
    const std::size_t frames = f.samples.size() / 2, pull = 1024;
    std::vector<std::int32_t> heard((2 * frames / pull + 1) * pull * 2, 0);
    int refills = 0;
    for (std::size_t done = 0; done < heard.size() / 2; done += pull) {
      if (p.voice.position >= p.source.headFrames()) {
        ASSERT_GE(p.cursor->FramesAhead(), std::min(pull, p.voice.frames() - p.voice.position))
            << "the mixer would decode at frame " << p.voice.position;
      }
      kitcore::MixVoice(p.voice, heard.data() + done * 2, static_cast<int>(pull));
      if (p.cursor->WantsRefill()) {
        p.cursor->Refill();
        ++refills;
        EXPECT_FALSE(p.cursor->WantsRefill()) << "asked again right after a refill";
      }
    }
    EXPECT_TRUE(p.Heard(heard, 0));
    // Each refill but the first of a turn has half of what it keeps ahead to make up.
    EXPECT_GE(refills, 2);
    EXPECT_LE(refills, static_cast<int>(2 * frames / (StreamCursor::kAheadFrames / 2)) + 2 * 2)
        << "asked after every pull";
    p.cursor->Release();
    EXPECT_FALSE(p.cursor->WantsRefill()) << "a stopped voice";
  }
}

// The sound thread itself: a refill that runs all the time beside the mixer changes nothing heard.
// Its thread is joined however the test ends.
TEST(StreamRefill, ARefillRunningOnAnotherThreadChangesNothingHeard) {
  for (const Fixture& f : Fixtures()) {
    SCOPED_TRACE(f.what);
    Player p(f);
    std::jthread refill([&](std::stop_token stop) {
      while (!stop.stop_requested()) p.cursor->Refill();
    });
    const std::size_t frames = f.samples.size() / 2;
    ASSERT_TRUE(p.Heard(p.Pull(frames * 2 + 5000), 0));
  }
}

}  // namespace
