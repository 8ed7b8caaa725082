#include "platform/core/pacer.h"

#include <time.h>

#include <cerrno>

#include <thread>

namespace kitcore {

Pacer::Clock::time_point Pacer::NextDeadline(Clock::time_point now) {
  if (!started_ || now - deadline_ > std::chrono::milliseconds(100)) {
    started_ = true;
    deadline_ = now;
  }
  deadline_ += kTick;
  return deadline_;
}

void Pacer::WaitNextTick() {
  const auto deadline = NextDeadline(Clock::now());
  // Sleep on an absolute deadline to just before the tick, then spin the rest: a wake-up can come
  // a fraction of a millisecond late, a spin of that length costs little.
  const auto early = deadline - std::chrono::microseconds(700);
  if (Clock::now() < early) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(early.time_since_epoch()).count();
    timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
  }
  while (Clock::now() < deadline) std::this_thread::yield();
}

}  // namespace kitcore
