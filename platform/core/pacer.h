// The 60 Hz clock that paces the game whatever the display's refresh rate.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>

namespace kitcore {

using PaceClock = std::chrono::steady_clock;

// How late the sleeps of this machine have woken over the last two seconds or so of ticks.
struct WakeLateness {
  static constexpr int kSamples = 128;
  std::array<std::int64_t, kSamples> nanoseconds{};  // a ring, oldest overwritten first
  int count = 0;                                     // samples held, up to kSamples
  int next = 0;                                      // where the next sample goes
};

void RecordWakeLateness(WakeLateness& lateness, PaceClock::duration late);

// How long before a deadline the sleep ends and the spin takes over: as long as the median of the
// recent wake-ups came late, and a little more, so the spin is only as long as
// this machine needs. Until enough wake-ups have been seen, the longest lead.
PaceClock::duration SpinLead(const WakeLateness& lateness);

inline constexpr PaceClock::duration kSpinLeadMargin = std::chrono::microseconds(5);
// On a machine busy enough to wake later than this, the scheduler's delays vary by more than a
// spin could smooth; frames come late instead of the spin taking a larger share of the core.
inline constexpr PaceClock::duration kLongestSpinLead = std::chrono::microseconds(700);
inline constexpr int kSamplesBeforeAdapting = 16;
// The later half of the window's wake-ups, which the lead does not cover: on a quiet machine they
// come only some tens of microseconds later than the median, well within a frame's tolerance, and
// on a busy one the scheduler's delays reach milliseconds, which no spin of a sensible length
// would smooth. Covering them would spin on every tick for the sake of a few.
inline constexpr int kWakeUpsNotCovered = WakeLateness::kSamples / 2;

// The clock, the sleep and the spin step the pacer waits with; tests put in their own.
class PaceTimer {
 public:
  virtual PaceClock::time_point Now() = 0;
  // Returns at the time or later, never before.
  virtual void SleepUntil(PaceClock::time_point time) = 0;
  virtual void Yield() = 0;

 protected:
  ~PaceTimer() = default;
};

class Pacer {
 public:
  using Clock = PaceClock;
  static constexpr Clock::duration kTick =
      std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(16666667));

  // Deadlines advance by whole ticks so the rate never drifts; after a stall of more than
  // 100 ms (a dragged window, a suspended machine) the clock restarts from now instead of racing.
  Clock::time_point NextDeadline(Clock::time_point now);
  // Waits until the next deadline on the system's monotonic clock.
  void WaitNextTick();
  void WaitNextTick(PaceTimer& timer);
  void Restart() { started_ = false; }

 private:
  Clock::time_point deadline_{};
  bool started_ = false;
  WakeLateness lateness_;
};

}  // namespace kitcore
