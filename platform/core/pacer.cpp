#include "platform/core/pacer.h"

#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace kitcore {

void RecordWakeLateness(WakeLateness& lateness, PaceClock::duration late) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(late).count();
  lateness.nanoseconds[lateness.next] = std::max<std::int64_t>(ns, 0);
  lateness.next = (lateness.next + 1) % WakeLateness::kSamples;
  lateness.count = std::min(lateness.count + 1, WakeLateness::kSamples);
}

PaceClock::duration SpinLead(const WakeLateness& lateness) {
  if (lateness.count < kSamplesBeforeAdapting) return kLongestSpinLead;
  std::array<std::int64_t, WakeLateness::kSamples> sorted = lateness.nanoseconds;
  const auto end = sorted.begin() + lateness.count;
  // The wake-ups not covered scale with a window that is still filling.
  const auto covered = end - 1 - lateness.count * kWakeUpsNotCovered / WakeLateness::kSamples;
  std::nth_element(sorted.begin(), covered, end);
  const auto lead =
      std::chrono::duration_cast<PaceClock::duration>(std::chrono::nanoseconds(*covered)) + kSpinLeadMargin;
  return std::min(lead, kLongestSpinLead);
}

Pacer::Clock::time_point Pacer::NextDeadline(Clock::time_point now) {
  if (!started_ || now - deadline_ > std::chrono::milliseconds(100)) {
    started_ = true;
    deadline_ = now;
  }
  deadline_ += kTick;
  return deadline_;
}

void Pacer::WaitNextTick(PaceTimer& timer) {
  const auto now = timer.Now();
  const auto deadline = NextDeadline(now);
  // Sleep to just before the tick, then spin the rest: a wake-up comes late by a machine's own
  // measure, which the lead follows.
  const auto wake = deadline - SpinLead(lateness_);
  if (now < wake) {
    timer.SleepUntil(wake);
    RecordWakeLateness(lateness_, timer.Now() - wake);
  }
  while (timer.Now() < deadline) timer.Yield();
}

namespace {
class SystemTimer final : public PaceTimer {
 public:
  PaceClock::time_point Now() override { return PaceClock::now(); }
  void SleepUntil(PaceClock::time_point time) override {
    // An absolute deadline, so a signal or a preemption between computing and sleeping costs
    // nothing.
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    const timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
  }
  void Yield() override { std::this_thread::yield(); }
};
}  // namespace

void Pacer::WaitNextTick() {
  // The kernel may otherwise defer this thread's wake-ups by up to 50 us to group them with
  // others', which the spin would have to cover on every tick.
  if (!started_) prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  SystemTimer timer;
  WaitNextTick(timer);
}

}  // namespace kitcore
