// Frame pacing of the SDL backend: the interval between presents over 600 frames, against the
// 16.667 ms of a 60 Hz refresh, and the share of one core the whole process used meanwhile. Run
// under a real or virtual X server (xvfb-run) or the dummy driver.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/sdl/process_cpu.h"
#include "platform/draw.h"
#include "platform/frame.h"

namespace {

void BM_PresentPacing(benchmark::State& state) {
  SetWindowTitle("QuorvanePacing");
  ChangeWindowMode(1);
  if (StartKit() != 0) {
    state.SkipWithError("the kit did not start");
    return;
  }
  using Clock = std::chrono::steady_clock;
  // Every thread of the process: a display's driver may draw on threads of its own.
  using bench_sdl::ProcessCpuSeconds;
  std::vector<double> intervals;
  intervals.reserve(600);
  auto last = Clock::now();
  auto first = last;
  double firstCpu = ProcessCpuSeconds();
  for (auto _ : state) {
    PumpMessages();
    ClearDrawTarget(0);
    DrawRectangle(0, 0, 160, 120, GetColorValue(255, 0, 0), 1);
    PresentFrame();
    const auto now = Clock::now();
    intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
    if (intervals.size() == 1) {
      first = now;
      firstCpu = ProcessCpuSeconds();
    }
  }
  const double cpu = ProcessCpuSeconds() - firstCpu;
  const double wall = std::chrono::duration<double>(last - first).count();
  EndKit();
  intervals.erase(intervals.begin());  // the first interval includes the window's creation
  double sum = 0;
  std::vector<double> deviation;
  for (double v : intervals) {
    sum += v;
    deviation.push_back(std::abs(v - 1000.0 / 60.0));
  }
  std::sort(deviation.begin(), deviation.end());
  state.counters["mean_ms"] = sum / intervals.size();
  state.counters["p99_deviation_ms"] = deviation[deviation.size() * 99 / 100];
  state.counters["max_deviation_ms"] = deviation.back();
  state.counters["cpu_pct"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_PresentPacing)->Iterations(601)->Unit(benchmark::kMillisecond);

}  // namespace
