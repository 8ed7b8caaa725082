// Plays a replay file headless on a data folder, mixes its sound through the kit's own mixer in
// step with the game (735 frames at 44100 Hz for every refresh the game lets pass), and prints per
// scene and for the whole: loudness (RMS), peak, the samples at full scale and the share of 100 ms
// windows that hold one. The game runs in a temporary folder; the data folder is only read.
// Usage: mix_report <folder> <replay file>   (the folder holds dat/, or is the data folder itself)
// Exit code: 0 when the replay ran, 2 when it could not be read or run.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/replay/replay_file.h"
#include "tools/replay/replay_mix.h"

namespace {

void PrintRow(const std::string& name, const replay::MixLevels& levels) {
  const double share =
      levels.windows ? 100.0 * static_cast<double>(levels.windowsAtFullScale) / static_cast<double>(levels.windows) : 0;
  std::printf("%-18s %8.1f %9.1f %10.2f %11lld %8lld %6.1f%%\n", name.c_str(), levels.Seconds(), levels.RmsDb(),
              levels.PeakDb(), levels.fullScale, levels.windowsAtFullScale, share);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: mix_report <folder> <replay file>  (the game's folder that holds dat/, or the dat/ "
                 "folder itself)\n");
    return 2;
  }
  replay::ReplayFile file;
  std::string error;
  if (!replay::ReadReplay(argv[2], file, error)) {
    std::fprintf(stderr, "mix_report: %s\n", error.c_str());
    return 2;
  }
  const std::filesystem::path data = replay::DataFolder(argv[1]);
  replay::ReplayMix mix;
  if (!replay::MixReplay(file, data, mix, error)) {
    std::fprintf(stderr, "mix_report: %s\n", error.c_str());
    return 2;
  }
  std::printf("%s on %s: %lld refreshes, %d frames presented\n", argv[2], data.c_str(), mix.refreshes,
              mix.framesPresented);
  if (mix.astrayAt >= 0)
    std::printf("the game left the recorded run at frame %d: the figures are of another run\n", mix.astrayAt);
  std::printf("%-18s %8s %9s %10s %11s %15s\n", "scene", "seconds", "RMS dBFS", "peak dBFS", "full scale",
              "windows at FS");
  for (const replay::SceneMix& row : mix.scenes) PrintRow(row.name, row.levels);
  PrintRow("whole", mix.whole);
  return 0;
}
