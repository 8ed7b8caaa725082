// The 60 Hz clock that paces the game whatever the display's refresh rate.
#pragma once
#include <chrono>

namespace kitcore {

class Pacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kTick =
      std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(16666667));

  // Deadlines advance by whole ticks so the rate never drifts; after a stall of more than
  // 100 ms (a dragged window, a suspended machine) the clock restarts from now instead of racing.
  Clock::time_point NextDeadline(Clock::time_point now);
  // Sleeps until the next deadline.
  void WaitNextTick();
  void Restart() { started_ = false; }

 private:
  Clock::time_point deadline_{};
  bool started_ = false;
};

}  // namespace kitcore
