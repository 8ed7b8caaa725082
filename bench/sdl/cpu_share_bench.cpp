// The share of one core the whole game uses while it idles at the title, and while the heroine
// stands in stage 1: the real program (RunGame over the SDL backend) with SDL's dummy video and
// audio drivers, each run in a child process of its own, started fresh in a temporary game folder
// whose dat/ links to the bundled data. The share is taken over 30 s once loading is done
// (QUORVANE_CPU_SECONDS for another length), every thread of the process counted.
//
// The dummy video driver has no keyboard, so a thread of the child types the menu keys as SDL key
// events, the very events a keyboard sends, and closes the window at the end as a player would.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "bench/sdl/process_cpu.h"
#include "shell/run_game.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Loading the assets takes a second or two; what follows is the state measured.
constexpr seconds kLoading{5};
// The stage's loading picture and its intro, until the heroine can move.
constexpr seconds kStageIntro{5};

double MeasuredSeconds() {
  const char* text = std::getenv("QUORVANE_CPU_SECONDS");
  const double value = text ? std::atof(text) : 0;
  return value > 0 ? value : 30;
}

// The main thread's own processor time, from the kernel's per-thread accounting.
double MainThreadCpuSeconds() {
  std::ifstream stat("/proc/self/task/" + std::to_string(getpid()) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The fields after the command name's closing parenthesis: state is the 3rd, utime the 14th.
  const auto close = line.rfind(')');
  if (close == std::string::npos) return 0;
  unsigned long long utime = 0, stime = 0;
  if (std::sscanf(line.c_str() + close + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) !=
      2)
    return 0;
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void PushKey(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  SDL_PushEvent(&e);
}

struct Shares {
  double process = -1;
  double mainThread = -1;
};

// Waits that end early once the game has ended on its own.
class GameEnd {
 public:
  bool Wait(std::chrono::duration<double> d) {
    std::unique_lock lock(mutex_);
    return !ended_changed_.wait_for(lock, d, [this] { return ended_; });
  }
  void Mark() {
    {
      std::lock_guard lock(mutex_);
      ended_ = true;
    }
    ended_changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_changed_;
  bool ended_ = false;
};

// What the child process does; writes the shares to resultFd and never returns.
[[noreturn]] void RunChild(const std::filesystem::path& folder, bool playStage1, int resultFd) {
  if (chdir(folder.c_str()) != 0) _exit(2);
  setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  GameEnd end;
  std::thread player([&] {
    if (!end.Wait(kLoading)) return;
    if (playStage1) {
      // "ゲームスタート", then "最初から始める"; each key held for a few frames, as a hand does.
      for (int i = 0; i < 2; ++i) {
        PushKey(SDL_SCANCODE_Z, true);
        if (!end.Wait(milliseconds(100))) return;
        PushKey(SDL_SCANCODE_Z, false);
        if (!end.Wait(milliseconds(500))) return;
      }
      if (!end.Wait(kStageIntro)) return;
    }
    const auto start = std::chrono::steady_clock::now();
    const double processStart = bench_sdl::ProcessCpuSeconds(), mainStart = MainThreadCpuSeconds();
    if (!end.Wait(std::chrono::duration<double>(MeasuredSeconds()))) return;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Shares shares{(bench_sdl::ProcessCpuSeconds() - processStart) / wall,
                        (MainThreadCpuSeconds() - mainStart) / wall};
    if (write(resultFd, &shares, sizeof shares) != sizeof shares) std::perror("cpu_share_bench");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  const int code = RunGame();
  end.Mark();
  player.join();
  _exit(code);
}

void RunGameMeasured(benchmark::State& state, bool playStage1) {
  const std::filesystem::path data = std::filesystem::path(QUORVANE_GAME_DIR) / "dat";
  if (!std::filesystem::is_directory(data)) {
    state.SkipWithError("the bundled data set has not been generated");
    return;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-cpu-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::filesystem::path folder = pattern;
  std::filesystem::create_directory_symlink(data, folder / "dat");
  Shares shares;
  int exitCode = -1;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) break;
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      RunChild(folder, playStage1, fds[1]);
    }
    close(fds[1]);
    if (child > 0) {
      if (read(fds[0], &shares, sizeof shares) != sizeof shares) shares = Shares{};
      int status = 0;
      waitpid(child, &status, 0);
      exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(fds[0]);
  }
  if (shares.process < 0 || exitCode != 0) {
    // The folder stays, with the game's log.
    const std::string message = "the game ended early or not cleanly; its log: " + (folder / "Log.txt").string();
    state.SkipWithError(message.c_str());
    return;
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  state.counters["cpu_pct"] = 100 * shares.process;
  state.counters["main_thread_pct"] = 100 * shares.mainThread;
}

void BM_TitleCpuShare(benchmark::State& state) { RunGameMeasured(state, false); }
void BM_Stage1StandingCpuShare(benchmark::State& state) { RunGameMeasured(state, true); }
BENCHMARK(BM_TitleCpuShare)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Stage1StandingCpuShare)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
