// The sound layer's costs: mixing many voices at once, with and without a track of music decoded
// as it plays, and the start-up load of the data set.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/sound.h"
#include "shell/assets.h"
#include "state/asset_tables.h"

namespace {

// A working directory of its own for the run, removed afterwards.
struct ScratchDir {
  std::filesystem::path path, previous;
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quorvane-bench-XXXXXX").string();
    path = mkdtemp(tmpl.data());
    previous = std::filesystem::current_path();
    std::filesystem::current_path(path);
  }
  ~ScratchDir() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(path);
  }
};

void WriteToneWav(const std::string& name, int frames, double hz) {
  auto le = [](std::ofstream& o, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) o.put(static_cast<char>(v >> (8 * i)));
  };
  std::ofstream o(name, std::ios::binary);
  const std::uint32_t dataBytes = frames * 4;
  o << "RIFF";
  le(o, 36 + dataBytes, 4);
  o << "WAVEfmt ";
  le(o, 16, 4), le(o, 1, 2), le(o, 2, 2), le(o, 44100, 4), le(o, 44100 * 4, 4), le(o, 4, 2), le(o, 16, 2);
  o << "data";
  le(o, dataBytes, 4);
  for (int i = 0; i < frames; ++i) {
    const auto s = static_cast<std::uint16_t>(static_cast<std::int16_t>(6000 * std::sin(2 * M_PI * hz * i / 44100)));
    le(o, s, 2), le(o, s, 2);
  }
}

const std::filesystem::path kData = std::filesystem::path(QUORVANE_GAME_DIR) / "dat";

// Sixteen voices looping at once (six sounds of three voices, at several volumes), mixed in the
// device's 1024-frame buffers, and with withTrack a track of the bundled music looping as well
// (stage 1's, decoded as it plays: the headless device decodes in the mix itself, so the time is
// all the sound side's work). core_percent is the share of one core that mixing takes (shown with
// a time unit by the report, since it is time spent per hundredth of a second of sound).
void BM_MixSixteenVoices(benchmark::State& state) {
  const bool withTrack = state.range(0) != 0;
  if (withTrack && !std::filesystem::exists(kData / "sound/02_stage1.mp3")) {
    state.SkipWithError("no data set in the build's game folder");
    return;
  }
  ScratchDir dir;
  if (withTrack) std::filesystem::create_directory_symlink(kData, "dat");
  headless::Install(headless::Script{});
  StartKit();
  std::vector<int> sounds;
  for (int i = 0; i < 6; ++i) {
    const std::string name = "tone" + std::to_string(i) + ".wav";
    WriteToneWav(name, 44100 + i * 1000, 220.0 * (i + 1));
    sounds.push_back(LoadSound(name.c_str(), 3, -1));
    SetSoundVolume(255 - i * 30, sounds.back());
  }
  for (int v = 0; v < 16; ++v) PlaySound(sounds[v % 6], 3, 1);
  if (withTrack) PlaySound(LoadSound("dat/sound/02_stage1.mp3", 3, -1), 3, 1);
  constexpr int kFrames = 1024;
  for (auto _ : state) benchmark::DoNotOptimize(headless::MixAudio(kFrames).data());
  state.counters["core_percent"] =
      benchmark::Counter(static_cast<double>(kFrames) / 44100.0 / 100.0,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  EndKit();
}
BENCHMARK(BM_MixSixteenVoices)->ArgName("withTrack")->Arg(0)->Arg(1);

// LoadGameAssets on the bundled data set, from a fresh kit each time. With untilMusicDecoded the
// time runs until every track is ready to play, which is when the load returns now that music is
// decoded as it plays; the figure shows anything left decoding behind the load's back.
void BM_LoadGameAssets(benchmark::State& state) {
  const bool untilMusicDecoded = state.range(0) != 0;
  if (!std::filesystem::exists(kData / "load.png")) {
    state.SkipWithError("no data set in the build's game folder");
    return;
  }
  ScratchDir dir;
  std::filesystem::create_directory_symlink(kData, "dat");
  for (auto _ : state) {
    state.PauseTiming();
    headless::Install(headless::Script{});
    StartKit();
    state.ResumeTiming();
    LoadGameAssets();
    if (untilMusicDecoded)
      for (int track : musicTracks) benchmark::DoNotOptimize(IsSoundPlaying(track));
    state.PauseTiming();
    EndKit();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadGameAssets)
    ->ArgName("untilMusicDecoded")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
