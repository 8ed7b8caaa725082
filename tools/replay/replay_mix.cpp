/*
 * Plays a replay through RunGame on the headless backend and measures the mixer's output, both per
 * scene and for the whole run. MixReplay checks the data folder, moves into a temporary RunFolder,
 * builds the replay's script and lets MixAlong wrap its present and wait hooks around one shared
 * Mixer. It then installs the script, resets the run's globals, runs the game and clears the
 * hooks. Each refresh pulls one refresh of sound into the current scene's MixLevels and into the
 * whole-run MixLevels.
 */
#include "tools/replay/replay_mix.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "shell/run_game.h"
#include "state/run_values.h"

namespace replay {

namespace fs = std::filesystem;

// Walks interleaved left/right pairs; an odd trailing sample forms no frame but still counts in
// samples. windowFrames_ starts full, so the first frame opens window 1, and frame
// kFramesPerWindow + 1 opens window 2.
void MixLevels::Add(const std::int16_t* s, std::size_t count) {
  for (std::size_t i = 0; i + 1 < count; i += 2) {  // a frame: left, right
    if (windowFrames_ == kFramesPerWindow) {
      windowFrames_ = 0;
      windowAtFullScale_ = false;
      ++windows;
    }
    ++windowFrames_;
    for (const std::int16_t sample : {s[i], s[i + 1]}) {
      const int v = std::abs(static_cast<int>(sample));
      sumOfSquares += static_cast<double>(v) * v;
      peak = std::max(peak, v);
      // abs(-32768) is 32768, so both extremes count; windowAtFullScale_ makes each window count
      // once in windowsAtFullScale.
      if (v < 32767) continue;
      ++fullScale;
      if (!windowAtFullScale_) ++windowsAtFullScale;
      windowAtFullScale_ = true;
    }
  }
  samples += static_cast<long long>(count);
}

// samples holds both channels, so it is divided by the channel count before the rate.
double MixLevels::Seconds() const { return static_cast<double>(samples) / audiodevice::kChannels / audiodevice::kRate; }

namespace {
double Db(double level) {
  // Relative to 32768: a level of 32768 gives 0 dB and 16384 about -6.02 dB; zero or less gives
  // -inf.
  return level > 0 ? 20 * std::log10(level / 32768) : -std::numeric_limits<double>::infinity();
}
}  // namespace

// With no samples this skips the division and reports -inf.
double MixLevels::RmsDb() const { return samples ? Db(std::sqrt(sumOfSquares / static_cast<double>(samples))) : Db(0); }
double MixLevels::PeakDb() const { return Db(peak); }

std::string SceneName(int scene, bool bossRush) {
  static const char* const kNames[] = {
      "title",  "key configuration", "stage 1",    "restart",      "boss 1",      "stage 2",      "boss 2", "stage 3",
      "boss 3", "stage 4",           "final boss", "clear result", "rush result", "rush unlocked"};
  std::string name =
      scene >= 0 && scene < static_cast<int>(std::size(kNames)) ? kNames[scene] : "scene " + std::to_string(scene);
  // Only the four boss scenes get the " (rush)" suffix; a rush run's other scenes keep their plain
  // names.
  const bool fight = scene == static_cast<int>(SceneId::Stage1Boss) || scene == static_cast<int>(SceneId::Stage2Boss) ||
                     scene == static_cast<int>(SceneId::Stage3Boss) || scene == static_cast<int>(SceneId::FinalBoss);
  return fight && bossRush ? name + " (rush)" : name;
}

fs::path DataFolder(const fs::path& folder) {
  std::error_code ec;
  // The error_code overload turns a missing or unreadable dat/ into false, so the folder itself is
  // used.
  return fs::is_directory(folder / "dat", ec) ? folder / "dat" : folder;
}

namespace {

// A folder of its own to run the game in, with dat/ leading to the data: the game writes its save
// and log where it runs, which must never be the player's folder or the build's.
class RunFolder {
 public:
  // Returns an empty string on success, else the reason. data is made absolute first so the link
  // still resolves from the new folder. previous_ is saved before the chdir so the destructor can
  // return to it. path_ is set before the link is made, so a failed link still gets the folder
  // removed.
  std::string Enter(const fs::path& data) {
    std::error_code ec;
    const fs::path target = fs::absolute(data, ec);
    if (ec) return ec.message();
    std::string tmpl = (fs::temp_directory_path(ec) / "quorvane-mix-XXXXXX").string();
    if (ec) return ec.message();
    if (!mkdtemp(tmpl.data())) return std::strerror(errno);
    path_ = tmpl;
    previous_ = fs::current_path(ec);
    if (ec) return ec.message();
    fs::create_directory_symlink(target, path_ / "dat", ec);
    if (!ec) fs::current_path(path_, ec);
    return ec ? ec.message() : std::string();
  }
  ~RunFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    // The old working directory is restored before the folder it may be inside is removed.
    if (!previous_.empty()) fs::current_path(previous_, ec);
    fs::remove_all(path_, ec);  // removes the link, never what it leads to
  }

 private:
  fs::path path_, previous_;
};

struct Mixer {
  ReplayMix& out;
  const ReplayFile& file;
  std::size_t nextScene = 0;

  // A linear search keyed on scene and rush flag; a new pair is appended, which keeps rows in
  // first-reached order.
  SceneMix& Row() {
    const bool rush = bossRushMode == 1;
    for (SceneMix& row : out.scenes)
      if (row.scene == scene && row.bossRush == rush) return row;
    out.scenes.push_back({scene, rush, SceneName(scene, rush), {}});
    return out.scenes.back();
  }

  // A refresh has passed: the device has played a 60th of a second.
  void Refresh() {
    const std::vector<std::int16_t> sound = headless::MixAudio(kFramesPerRefresh);
    Row().levels.Add(sound.data(), sound.size());
    out.whole.Add(sound.data(), sound.size());
    ++out.refreshes;
  }

  void Present(int frame) {
    Refresh();
    out.framesPresented = frame;
    while (nextScene < file.scenes.size() && file.scenes[nextScene].frame < frame) ++nextScene;
    if (out.astrayAt < 0 && nextScene < file.scenes.size() && file.scenes[nextScene].frame == frame &&
        file.scenes[nextScene].scene != scene)
      out.astrayAt = frame;
  }
};

}  // namespace

void MixAlong(headless::Script& script, const ReplayFile& file, ReplayMix& out) {
  out = ReplayMix{};
  // Both hooks share one Mixer and run it before the previous hooks they captured.
  auto mixer = std::make_shared<Mixer>(Mixer{out, file});
  script.onPresent = [mixer, then = std::move(script.onPresent)](int frame) {
    mixer->Present(frame);
    if (then) then(frame);
  };
  script.onWait = [mixer, then = std::move(script.onWait)] {
    mixer->Refresh();
    if (then) then();
  };
}

bool MixReplay(const ReplayFile& file, const fs::path& data, ReplayMix& out, std::string& error) {
  // Clearing out first means a failed run leaves an empty mix.
  out = ReplayMix{};
  std::error_code ec;
  if (!fs::is_directory(data, ec)) {
    error = data.string() + ": not a folder";
    return false;
  }
  RunFolder folder;
  if (const std::string problem = folder.Enter(data); !problem.empty()) {
    error = "cannot make a folder to run the game in: " + problem;
    return false;
  }
  headless::Script script = ScriptFor(file);
  MixAlong(script, file, out);
  headless::Install(script);
  ResetRunGlobals();
  ClearCarriedState();
  try {
    RunGame();
  } catch (const headless::ProcessExit&) {
    // The title's quit item ends the process; the mix up to there is still the replay's.
  }
  // Hooks are cleared before the RunFolder destructor restores the directory, so no callback still
  // refers to out or file.
  headless::Install({});  // no hook left pointing at this run
  return true;
}

}  // namespace replay
