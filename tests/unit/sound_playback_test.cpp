// The sound layer's rules, heard through the headless device: voices in turn, loops, stop, volume.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/sound_record.h"
#include "platform/frame.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/sound.h"
#include "tests/support/capped_child.h"
#include "tests/support/sound_files.h"
#include "tests/support/temp_dir.h"

using namespace testing_support;

namespace {

constexpr std::int16_t kLevel = 1000;
constexpr int kFade = kitcore::kFadeFrames;

// A tone of 441 Hz: a turn every 100 frames, at its top at frame 25 of each.
std::vector<std::int16_t> Tone(std::size_t frames, int amplitude) {
  std::vector<std::int16_t> s(frames);
  for (std::size_t i = 0; i < frames; ++i)
    s[i] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * M_PI * static_cast<double>(i) / 100)));
  return s;
}

// The largest step between neighbouring frames of what was heard up to a place (its last 200
// frames, two turns of the tone) and from it on.
int OwnStep(const std::vector<int>& before) {
  int step = 0;
  for (std::size_t i = before.size() - 200; i < before.size(); ++i)
    step = std::max(step, std::abs(before[i] - before[i - 1]));
  return step;
}
int StepFrom(const std::vector<int>& before, const std::vector<int>& after) {
  int step = std::abs(after[0] - before.back());
  for (std::size_t i = 1; i < after.size(); ++i) step = std::max(step, std::abs(after[i] - after[i - 1]));
  return step;
}

class SoundPlayback : public testing::Test {
 protected:
  void SetUp() override {
    headless::Script script;
    script.frames = 1000;
    headless::Install(script);
    ASSERT_EQ(StartKit(), 0);
  }
  void TearDown() override { EndKit(); }

  // A sound that holds one level for its whole length, so the mix counts the voices sounding.
  int LoadConstant(std::size_t frames, const char* name = "level.wav", int voices = 3) {
    WriteFileBytes(name, MakePcmWav(ConstantSamples(frames, 1, kLevel), 1, 44100));
    return LoadSound(name, voices, -1);
  }
  // The left channel of the next frames frames.
  static std::vector<int> Mix(int frames) {
    auto s = headless::MixAudio(frames);
    std::vector<int> left(frames);
    for (int i = 0; i < frames; ++i) left[i] = s[i * 2];
    return left;
  }
  static int MixOne() { return Mix(1)[0]; }
  std::vector<int> VoicesPlayed() const {
    std::vector<int> v;
    for (auto& e : headless::SoundLog())
      if (e.event == audiodevice::Event::Play) v.push_back(e.voice);
    return v;
  }

  TempWorkingDir dir;
};

TEST_F(SoundPlayback, AFourthPlayCutsTheFirstAndRestartsIt) {
  const int s = LoadConstant(1000);
  ASSERT_GT(s, 0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(PlaySound(s, 1, 1), 0);
    Mix(100);
  }
  EXPECT_EQ(MixOne(), 3 * kLevel);  // three copies overlap
  ASSERT_EQ(PlaySound(s, 1, 1), 0);
  EXPECT_EQ(VoicesPlayed(), (std::vector<int>{1, 2, 0, 1}));
  // Voice 1 now starts over, while what it was playing fades out; voices 2 and 0 end 1000 frames
  // after their own starts.
  EXPECT_EQ(MixOne(), 4 * kLevel);
  const auto after = Mix(1000);
  EXPECT_GT(after[kFade - 2], 3 * kLevel);
  EXPECT_EQ(after[kFade - 1], 3 * kLevel);  // faded out
  // Frames mixed so far since the plays: voice 2 started 201 frames back, voice 0 101 frames back.
  EXPECT_EQ(after[797], 3 * kLevel);
  EXPECT_EQ(after[798], 2 * kLevel);  // voice 2 ended
  EXPECT_EQ(after[898], 1 * kLevel);  // voice 0 ended, only the restarted voice 1 sounds
  EXPECT_EQ(after[998], 1 * kLevel);
  EXPECT_EQ(MixOne(), 0);  // the restarted copy ran its full 1000 frames
  EXPECT_EQ(IsSoundPlaying(s), 0);
}

TEST_F(SoundPlayback, AFinishedVoiceIsSimplyRestarted) {
  const int s = LoadConstant(50);
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(PlaySound(s, 1, 1), 0);
    const auto out = Mix(60);
    EXPECT_EQ(out[0], kLevel);
    EXPECT_EQ(out[49], kLevel);
    EXPECT_EQ(out[50], 0);
  }
  EXPECT_EQ(VoicesPlayed(), (std::vector<int>{1, 2, 0, 1, 2}));
}

TEST_F(SoundPlayback, ALoopWrapsWithoutAGapAndOverlapsWhenPlayedAgain) {
  // A ramp shows every sample in its place across the wrap.
  std::vector<std::int16_t> ramp(441);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(i * 10);
  WriteFileBytes("ramp.wav", MakePcmWav(ramp, 1, 44100));
  const int s = LoadSound("ramp.wav", 3, -1);
  ASSERT_EQ(PlaySound(s, 3, 1), 0);
  const auto out = Mix(441 * 3 + 17);
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], ramp[i % ramp.size()]) << i;
  EXPECT_EQ(IsSoundPlaying(s), 1);
  // Played again while it loops: a second loop from the start on the next voice.
  ASSERT_EQ(PlaySound(s, 3, 1), 0);
  const auto both = Mix(441);
  const std::size_t offset = (441 * 3 + 17) % 441;
  for (std::size_t i = 0; i < both.size(); ++i) ASSERT_EQ(both[i], ramp[(offset + i) % 441] + ramp[i]) << i;
}

TEST_F(SoundPlayback, StopSilencesEveryVoiceAndTheVolumeStays) {
  const int s = LoadConstant(10000);
  PlaySound(s, 3, 1);
  PlaySound(s, 3, 1);
  EXPECT_EQ(MixOne(), 2 * kLevel);
  // The volume acts at once on the voices already playing.
  ASSERT_EQ(SetSoundVolume(64, s), 0);  // -6.00 dB
  EXPECT_NEAR(MixOne(), 2 * kLevel * 0.5012, 2);
  ASSERT_EQ(StopSound(s), 0);
  EXPECT_EQ(IsSoundPlaying(s), 0);
  Mix(kFade);
  EXPECT_EQ(MixOne(), 0);
  // A stopped voice keeps its place.
  EXPECT_GT(kitcore::FindSound(s)->voices[1].position, 0u);
  // The next play is still quiet, until 255 is set again.
  PlaySound(s, 3, 1);
  EXPECT_NEAR(MixOne(), kLevel * 0.5012, 1);
  EXPECT_EQ(SetSoundVolume(255, s), 0);
  EXPECT_EQ(MixOne(), kLevel);
  EXPECT_EQ(SetSoundVolume(0, s), 0);
  EXPECT_EQ(MixOne(), 0);
  EXPECT_EQ(IsSoundPlaying(s), 1);  // silent is still playing
}

// A stop is immediate for the game, but what the output was playing goes on from its place and
// falls to silence within 5 ms, with no step larger than the sound's own: at the top of the wave,
// across a loop's seam, in the last frames of a sound played once, for voices stopped together,
// and when 255 is set right after the stop, as the scenes' fades do.
TEST_F(SoundPlayback, AStopFadesOutWithoutAStepAndEndsWithinTheFade) {
  struct Case {
    const char* what;
    std::size_t length;  // frames of the sound
    int mode;
    std::vector<int> lead;  // frames mixed after each play; the last run ends at the stop
    int volume;
  };
  const Case cases[] = {
      {"at the top of the wave", 44100, 3, {1025}, 255},
      {"where the wave crosses zero", 44100, 3, {1050}, 255},
      {"two loops stopped together", 44100, 3, {30, 995}, 255},
      {"10 frames before the loop's seam", 1000, 3, {1990}, 255},
      {"played once, 50 frames before its end", 1000, 1, {950}, 255},
      {"quiet, then 255 right after the stop", 44100, 3, {1025}, 64},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "tone" + std::to_string(n++) + ".wav";
    WriteFileBytes(name, MakePcmWav(Tone(c.length, 15000), 1, 44100));
    const int s = LoadSound(name.c_str(), 3, -1);
    ASSERT_GT(s, 0);
    SetSoundVolume(c.volume, s);
    std::vector<int> before;
    for (int frames : c.lead) {
      ASSERT_EQ(PlaySound(s, c.mode, 1), 0);
      before = Mix(frames);
    }
    ASSERT_EQ(StopSound(s), 0);
    EXPECT_EQ(IsSoundPlaying(s), 0) << "stopped at once";
    SetSoundVolume(255, s);
    const auto after = Mix(kFade + 1000);
    EXPECT_LE(StepFrom(before, after), OwnStep(before) * 5 / 4);
    for (std::size_t i = kFade; i < after.size(); ++i) ASSERT_EQ(after[i], 0) << "faded out by then: " << i;
  }
}

// A further play that cuts a voice still sounding restarts it from its beginning at once, and
// what the voice was playing fades out under the new start: with one voice, where every play
// cuts, and with three, where the fourth does. Once faded, the output is the voices that play.
TEST_F(SoundPlayback, ACutVoiceRestartsAtOnceAndWhatItPlayedFadesOut) {
  const auto tone = Tone(4000, 8000);
  WriteFileBytes("tone.wav", MakePcmWav(tone, 1, 44100));
  for (int voices : {1, 3}) {
    SCOPED_TRACE(testing::Message() << "voices: " << voices);
    const int s = LoadSound("tone.wav", voices, -1);
    ASSERT_GT(s, 0);
    const kitcore::SoundRecord& r = *kitcore::FindSound(s);
    // Plays 100 frames apart; the voice of the first is at the top of the wave when the next cuts it.
    std::vector<int> before;
    for (int i = 0; i < voices; ++i) {
      ASSERT_EQ(PlaySound(s, 1, 1), 0);
      before = Mix(i + 1 < voices ? 100 : 1025 - 100 * (voices - 1));
    }
    ASSERT_EQ(PlaySound(s, 1, 1), 0);
    const kitcore::Voice& cut = r.voices[r.currentVoice];
    EXPECT_TRUE(cut.playing);
    EXPECT_EQ(cut.position, 0u) << "restarted at once";
    EXPECT_EQ(IsSoundPlaying(s), 1);
    std::vector<std::size_t> places;
    for (const kitcore::Voice& v : r.voices)
      if (v.playing) places.push_back(v.position);
    const auto after = Mix(kFade + 500);
    EXPECT_LE(StepFrom(before, after), OwnStep(before) * 5 / 4);
    for (std::size_t i = kFade; i < after.size(); ++i) {
      int heard = 0;
      for (std::size_t place : places) heard += tone[place + i];
      ASSERT_EQ(after[i], heard) << i;
    }
    StopSound(s);
    Mix(kFade);
  }
}

// The kit ends while stopped voices still fade out (an effect, and a track decoded as it plays):
// nothing of them is read once their sounds are gone, and a new kit's first sound is heard alone.
TEST_F(SoundPlayback, AKitEndedWhileVoicesFadeOutKeepsNothingOfThem) {
  WriteFileBytes("tone.wav", MakePcmWav(Tone(44100, 15000), 1, 44100));
  WriteFileBytes("track.mp3", EncodeMp3(ToneSamples(44100, 2, 44100), 2, 44100));
  const int effect = LoadSound("tone.wav", 3, -1), track = LoadSound("track.mp3", 3, -1);
  ASSERT_GT(effect, 0);
  ASSERT_GT(track, 0);
  PlaySound(effect, 3, 1);
  PlaySound(track, 3, 1);
  Mix(20000);  // the track well past the start decoded at load
  StopSound(effect);
  StopSound(track);
  Mix(kFade / 2);
  EndKit();
  headless::Script script;
  script.frames = 1000;
  headless::Install(script);
  ASSERT_EQ(StartKit(), 0);
  const int level = LoadConstant(1000);
  ASSERT_EQ(level, effect) << "the same handle, a new sound";
  ASSERT_EQ(PlaySound(level, 1, 1), 0);
  for (int heard : Mix(kFade + 10)) ASSERT_EQ(heard, kLevel);
}

TEST(SoundVolume, CurveMatchesTheTable) {
  const std::pair<int, int> table[] = {{255, 0},   {254, -1},   {200, -105},  {191, -125}, {128, -299},
                                       {64, -600}, {32, -901},  {16, -1202},  {8, -1503},  {2, -2105},
                                       {1, -2406}, {0, -10000}, {-5, -10000}, {300, 0},    {256, 0}};
  for (auto [volume, attenuation] : table) EXPECT_EQ(kitcore::AttenuationForVolume(volume), attenuation) << volume;
  // The whole range stays within the floor and never rises as the volume falls.
  for (int v = 1; v <= 255; ++v) {
    EXPECT_GT(kitcore::AttenuationForVolume(v), -10000);
    EXPECT_GE(kitcore::AttenuationForVolume(v), kitcore::AttenuationForVolume(v - 1));
  }
}

TEST_F(SoundPlayback, VolumeIsStoredOnTheSoundAndTheGainFollowsIt) {
  const int s = LoadConstant(100);
  EXPECT_EQ(kitcore::FindSound(s)->volume, 0);
  SetSoundVolume(1, s);
  EXPECT_EQ(kitcore::FindSound(s)->volume, -2406);
  for (auto& v : kitcore::FindSound(s)->voices) EXPECT_EQ(v.gain, kitcore::GainForAttenuation(-2406));
  EXPECT_EQ(kitcore::GainForAttenuation(-2000), 6554);  // a tenth of 65536, rounded
  EXPECT_EQ(kitcore::GainForAttenuation(-10000), 0);
}

TEST_F(SoundPlayback, BadHandlesAndAStoppedSystemGiveMinusOne) {
  const int s = LoadConstant(100);
  for (int h : {-1, 0, s + 1}) {
    EXPECT_EQ(PlaySound(h, 1, 1), -1);
    EXPECT_EQ(SetSoundVolume(255, h), -1);
    EXPECT_EQ(StopSound(h), -1);
    EXPECT_EQ(IsSoundPlaying(h), -1);
  }
  EXPECT_TRUE(headless::SoundLog().empty());
  EXPECT_EQ(kitcore::FindSound(s)->currentVoice, 0);
  EndKit();
  EXPECT_EQ(PlaySound(s, 1, 1), -1);
  EXPECT_EQ(SetSoundVolume(255, s), -1);
  EXPECT_EQ(StopSound(s), -1);
  EXPECT_EQ(IsSoundPlaying(s), -1);
  EXPECT_EQ(LoadSound("level.wav", 3, -1), -1);
}

TEST_F(SoundPlayback, VoiceCountIsKeptBetweenOneAndTen) {
  EXPECT_EQ(kitcore::FindSound(LoadConstant(10, "a.wav", 3))->voices.size(), 3u);
  EXPECT_EQ(kitcore::FindSound(LoadConstant(10, "b.wav", 12))->voices.size(), 10u);
  EXPECT_EQ(kitcore::FindSound(LoadConstant(10, "c.wav", 1))->voices.size(), 1u);
  EXPECT_EQ(kitcore::FindSound(LoadConstant(10, "d.wav", 0))->voices.size(), 1u);
}

TEST_F(SoundPlayback, ModeZeroWaitsForTheEnd) {
  const int s = LoadConstant(4410);  // 100 ms
  const long long before = headless::FramesMixed();
  ASSERT_EQ(PlaySound(s, 0, 1), 0);
  EXPECT_EQ(IsSoundPlaying(s), 0);
  EXPECT_GE(headless::FramesMixed() - before, 4410);
  EXPECT_LT(headless::FramesMixed() - before, 4410 + 100);
}

TEST_F(SoundPlayback, ModeZeroStopsWaitingWhenTheWindowCloses) {
  const int s = LoadConstant(44100);
  headless::CloseWindow();
  ASSERT_EQ(PlaySound(s, 0, 1), 0);
  EXPECT_EQ(IsSoundPlaying(s), 1);
}

TEST_F(SoundPlayback, PrepareNextVoiceSkipsOrContinuesWithoutRewinding) {
  const int s = LoadConstant(1000);
  kitcore::SoundRecord& r = *kitcore::FindSound(s);
  PlaySound(s, 1, 1);  // voice 1
  Mix(300);
  // fromStart 0 on a free voice: it takes up where the previous play had got to.
  EXPECT_EQ(kitcore::PrepareNextVoice(0, r), 0);
  EXPECT_EQ(r.currentVoice, 2);
  EXPECT_EQ(r.voices[2].position, 300u);
  // fromStart 0 on a voice that still plays: skipped, but the turn has moved on.
  r.voices[0].playing = true;
  EXPECT_EQ(kitcore::PrepareNextVoice(0, r), 1);
  EXPECT_EQ(r.currentVoice, 0);
  EXPECT_TRUE(r.voices[0].playing);
  // Through PlaySound: skipped plays return 0 and log nothing.
  r.voices[1].playing = true;
  const auto logged = headless::SoundLog().size();
  EXPECT_EQ(PlaySound(s, 1, 0), 0);
  EXPECT_EQ(headless::SoundLog().size(), logged);
  EXPECT_EQ(r.currentVoice, 1);
}

TEST_F(SoundPlayback, ALongSoundPlaysAsOneStream) {
  // 200 bytes at one byte a second of declared rate: 200 s by the file's own reckoning.
  WavFormat f;
  f.bits = 8;
  f.rate = 8000;
  f.bytesPerSecond = 1;
  WriteFileBytes("long.wav", MakeWavFile(f, std::string(200, static_cast<char>(128 + 4))));
  const int s = LoadSound("long.wav", 3, -1);
  ASSERT_GT(s, 0);
  const auto& r = *kitcore::FindSound(s);
  EXPECT_EQ(r.isStream, 1);
  ASSERT_EQ(r.voices.size(), 1u);
  SetSoundVolume(128, s);
  PlaySound(s, 3, 1);
  const int level = MixOne();
  EXPECT_NE(level, 0);
  // Played again: the one stream starts over instead of a second copy joining it (once what it
  // played before has faded out).
  PlaySound(s, 3, 1);
  Mix(kFade);
  EXPECT_EQ(MixOne(), level);
  StopSound(s);
  EXPECT_EQ(IsSoundPlaying(s), 0);
}

TEST_F(SoundPlayback, BadFilesGiveMinusOneAndOneLogLineEach) {
  const std::string wav = MakePcmWav(ConstantSamples(100, 1, kLevel), 1, 44100);
  WriteFileBytes("truncated.wav", wav.substr(0, wav.size() - 20));
  WriteFileBytes("empty.wav", "");
  std::string garbage(4096, '\0');
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
  WriteFileBytes("garbage.mp3", garbage);
  const char* names[] = {"truncated.wav", "empty.wav", "garbage.mp3", "missing.wav"};
  for (const char* n : names) EXPECT_EQ(LoadSound(n, 3, -1), -1) << n;
  EXPECT_GT(LoadConstant(10), 0);  // the next good file still loads
  const std::string log = ReadFileBytes("Log.txt");
  for (const char* n : names) {
    const auto at = log.find(n);
    EXPECT_NE(at, std::string::npos) << n;
    EXPECT_EQ(log.find(n, at + 1), std::string::npos) << n;
  }
}

// A load never takes the game down: a WAV that declares a rate of 1 Hz is refused before it can
// ask for a gigabyte, and a sound whose memory cannot be had gives -1 and a log line. Run in a
// child whose address space is capped, so the allocation really fails.
TEST_F(SoundPlayback, LoadsThatCannotHaveTheirMemoryGiveMinusOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the cap leaves";
#endif
  // 12 KB at 1 Hz: 264 million frames at the mixer's rate.
  WriteFileBytes("slow.wav", MakePcmWav(ConstantSamples(6000, 1, kLevel), 1, 1));
  // A real 400 KB sound of 8-bit samples at 700 Hz: about 100 MB once converted, within the
  // budget for sounds but not within the cap.
  WriteFileBytes("large.wav", MakePcmWav(ConstantSamples(400'000, 1, kLevel), 1, 700, 8));
  const ChildEnd end = RunWithAddressSpaceCap(std::size_t{64} << 20, [&] {
    const int slow = LoadSound("slow.wav", 3, -1);
    const int large = LoadSound("large.wav", 3, -1);
    const int next = LoadConstant(100);  // the next sound still loads
    return (slow == -1 ? 0 : 1) | (large == -1 ? 0 : 2) | (next > 0 ? 0 : 4);
  });
  ASSERT_TRUE(end.exited) << "the child ended by " << end.signal;
  EXPECT_EQ(end.code, 0);
  const std::string log = ReadFileBytes("Log.txt");
  EXPECT_NE(log.find("slow.wav: sample rate too low"), std::string::npos) << log;
  EXPECT_NE(log.find("large.wav: out of memory"), std::string::npos) << log;
}

TEST_F(SoundPlayback, PathsAreFoundIgnoringCase) {
  std::filesystem::create_directories("dat/Sound");
  WriteFileBytes("dat/Sound/Jump.WAV", MakePcmWav(ConstantSamples(10, 1, kLevel), 1, 44100));
  EXPECT_GT(LoadSound("dat/sound/jump.wav", 3, -1), 0);
}

}  // namespace
