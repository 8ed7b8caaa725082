#include "platform/core/pacer.h"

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
  // Sleep to a millisecond before the deadline, then spin: sleeps overshoot by up to a millisecond.
  const auto early = deadline - std::chrono::milliseconds(1);
  if (Clock::now() < early) std::this_thread::sleep_until(early);
  while (Clock::now() < deadline) std::this_thread::yield();
}

}  // namespace kitcore
