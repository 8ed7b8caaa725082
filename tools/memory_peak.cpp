// Runs the headless game on a data folder from the title and from each stage and boss scene, with
// the music mixed as it would play, and prints the peak of the process's own memory in each: its
// anonymous pages (the heap included, shared libraries and mapped files left out), as
// /proc/self/smaps_rollup counts them. Each scene runs in a fresh process of its own, so one
// scene's leftovers do not count against the next.
// Usage: memory_peak [folder holding dat/] [frames per scene]   Exit code: 0 when every run ended.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/input.h"
#include "shell/run_game.h"
#include "state/run_values.h"

namespace {

namespace fs = std::filesystem;

// Kilobytes of anonymous memory the process holds now; -1 when the kernel does not say.
long AnonymousKb() {
  std::FILE* f = std::fopen("/proc/self/smaps_rollup", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "Anonymous: %ld kB", &kb) == 1) break;
  std::fclose(f);
  return kb;
}

struct SceneRun {
  const char* name;
  SceneId scene;
};
constexpr SceneRun kScenes[] = {
    {"title", SceneId::Title},       {"stage 1", SceneId::Stage1},    {"stage 2", SceneId::Stage2},
    {"stage 3", SceneId::Stage3},    {"stage 4", SceneId::Stage4},    {"boss 1", SceneId::Stage1Boss},
    {"boss 2", SceneId::Stage2Boss}, {"boss 3", SceneId::Stage3Boss}, {"final boss", SceneId::FinalBoss},
};

// The game from one scene (the title with no key held), in this process: she walks right and attacks now and then, and
// every frame mixes a 60th of a second of sound as the device would pull it.
long RunScene(const fs::path& data, SceneId start, int frames) {
  const bool play = start != SceneId::Title;
  char tmpl[] = "/tmp/quorvane-memory-XXXXXX";
  if (!mkdtemp(tmpl)) return -1;
  const fs::path dir = tmpl;
  fs::create_directory_symlink(fs::absolute(data), dir / "dat");
  fs::current_path(dir);
  long peak = AnonymousKb();
  headless::Script script;
  script.frames = frames;
  script.input = [play](int frame) {
    headless::FrameInput in;
    if (!play) return in;  // the title keeps its menu up
    in.keys[keycode::Right] = 1;
    in.keys[keycode::X] = frame % 20 < 2;
    in.keys[keycode::Z] = frame % 90 < 15;
    return in;
  };
  int mixed = 0;
  script.onPresent = [&](int frame) {
    // 735 frames of sound at 44100 Hz a picture at 60 Hz.
    headless::MixAudio(735 * frame - mixed);
    mixed = 735 * frame;
    peak = std::max(peak, AnonymousKb());
  };
  headless::Install(script);
  SetScene(start);
  try {
    RunGame();
  } catch (const headless::ProcessExit&) {
  }
  peak = std::max(peak, AnonymousKb());
  fs::remove_all(dir);
  return peak;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path folder = argc > 1 ? argv[1] : ".";
  const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1200;
  if (!fs::is_directory(folder / "dat")) {
    std::fprintf(stderr, "memory_peak: no dat/ in %s\n", folder.c_str());
    return 2;
  }
  std::printf("%-12s %12s\n", "scene", "peak anon kB");
  long worst = 0;
  bool ok = true;
  for (const SceneRun& s : kScenes) {
    std::fflush(stdout);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return 2;
    const pid_t child = fork();
    if (child == 0) {
      close(pipeEnds[0]);
      const long peak = RunScene(folder / "dat", s.scene, frames);
      if (write(pipeEnds[1], &peak, sizeof peak) != sizeof peak) _exit(3);
      _exit(0);
    }
    close(pipeEnds[1]);
    long peak = -1;
    const bool got = read(pipeEnds[0], &peak, sizeof peak) == sizeof peak;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || peak < 0) {
      std::printf("%-12s %12s\n", s.name, "failed");
      ok = false;
      continue;
    }
    worst = std::max(worst, peak);
    std::printf("%-12s %12ld\n", s.name, peak);
  }
  std::printf("%-12s %12ld\n", "worst", worst);
  return ok ? 0 : 1;
}
