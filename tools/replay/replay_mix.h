// The sound of a replay as the game makes it: the replay played through RunGame on the headless
// backend, the kit's own mixer pulled for a 60th of a second at every refresh the game lets pass
// (each present and each waited vertical blank), and the output measured scene by scene. Used by
// the mix_report tool and by the whole-game replay test, which keeps the bundled data's mix under
// full scale.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/audio_device.h"
#include "platform/headless/headless.h"
#include "tools/replay/replay_file.h"

namespace replay {

// The device's frames in one refresh of the 60 Hz clock (735), and in the 100 ms windows the share
// of clipped moments is counted in.
inline constexpr int kFramesPerRefresh = audiodevice::kRate / 60;
inline constexpr int kFramesPerWindow = audiodevice::kRate / 10;

// Levels of a stretch of mixed output (interleaved stereo, 16-bit, as the device gets it).
struct MixLevels {
  long long samples = 0;  // both channels
  double sumOfSquares = 0;
  int peak = 0;             // the largest |sample|
  long long fullScale = 0;  // samples at full scale, |sample| >= 32767
  long long windows = 0;    // 100 ms windows begun
  long long windowsAtFullScale = 0;

  void Add(const std::int16_t* samples, std::size_t count);
  double Seconds() const;
  // Against a full-scale square wave (32768), so a full-scale sine is -3 dB; -inf for silence.
  double RmsDb() const;
  double PeakDb() const;

 private:
  int windowFrames_ = kFramesPerWindow;  // frames since the current window began
  bool windowAtFullScale_ = false;
};

// One row of the report: a scene, with the boss scenes of a boss rush apart from the run's.
struct SceneMix {
  int scene = 0;
  bool bossRush = false;
  std::string name;
  MixLevels levels;
};

struct ReplayMix {
  std::vector<SceneMix> scenes;  // in the order the replay first reaches them
  MixLevels whole;
  long long refreshes = 0;
  int framesPresented = 0;
  // The first present at which the game was in another scene than the recorded run; -1 when it
  // followed the recording (a game or data set that changed the run makes the figures another run's).
  int astrayAt = -1;
};

// "stage 1", "boss 2 (rush)", ...
std::string SceneName(int scene, bool bossRush);

// The data folder (dat/ itself, whatever its name) that a folder names: its dat/ when it holds
// one, else the folder itself.
std::filesystem::path DataFolder(const std::filesystem::path& folder);

// Makes a run of the replay's script mix its sound into out as it goes: at every refresh the game
// lets pass (a present or a waited blank) the kit's mixer is pulled for a 60th of a second, as a
// device would pull it, and measured under the scene of that moment. The script's own hooks still
// run; file and out must outlive the run.
void MixAlong(headless::Script& script, const ReplayFile& file, ReplayMix& out);

// Plays the replay from the title on the data folder, in a temporary working folder of its own,
// and mixes its sound. False with a reason when the game could not be run there.
bool MixReplay(const ReplayFile& file, const std::filesystem::path& data, ReplayMix& out, std::string& error);

}  // namespace replay
