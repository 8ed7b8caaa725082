#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/pacer.h"

namespace {

using namespace std::chrono_literals;
using kitcore::PaceClock;
using kitcore::Pacer;

constexpr PaceClock::duration kYieldStep = 1us;

// A clock that moves only when the pacer sleeps or yields; every sleep wakes `lateness` late.
class FakeTimer final : public kitcore::PaceTimer {
 public:
  explicit FakeTimer(PaceClock::time_point start) : now(start) {}
  PaceClock::time_point Now() override { return now; }
  void SleepUntil(PaceClock::time_point time) override {
    sleeps.push_back(time);
    now = std::max(now, time) + lateness;
  }
  void Yield() override {
    ++yields;
    now += kYieldStep;
  }

  PaceClock::time_point now;
  PaceClock::duration lateness{};
  std::vector<PaceClock::time_point> sleeps;
  int yields = 0;
};

const PaceClock::time_point kStart = PaceClock::time_point{} + 100s;

TEST(PacerWait, EndsOnEachTickOfAFixedGridSleepingAllButTheMeasuredLateness) {
  Pacer pacer;
  FakeTimer timer(kStart);
  timer.lateness = 80us;
  for (int i = 0; i < 300; ++i) {
    timer.now += std::chrono::milliseconds(i * 7 % 12);  // the frame's own work varies
    const int yieldsBefore = timer.yields;
    pacer.WaitNextTick(timer);
    const auto deadline = kStart + (i + 1) * Pacer::kTick;
    ASSERT_GE(timer.now, deadline) << i;
    ASSERT_LT(timer.now, deadline + kYieldStep) << i;
    const auto lead = i < kitcore::kSamplesBeforeAdapting ? kitcore::kLongestSpinLead : 80us + kitcore::kSpinLeadMargin;
    ASSERT_EQ(timer.sleeps.back(), deadline - lead) << i;
    // The spin is what the lead holds beyond the wake-up's lateness.
    ASSERT_EQ((timer.yields - yieldsBefore) * kYieldStep, lead - 80us) << i;
  }
}

TEST(PacerWait, AWakeUpPastTheDeadlineSpinsNotAndLeavesTheGridWhereItWas) {
  Pacer pacer;
  FakeTimer timer(kStart);
  timer.lateness = 5ms;
  for (int i = 0; i < 40; ++i) {
    pacer.WaitNextTick(timer);
    const auto deadline = kStart + (i + 1) * Pacer::kTick;
    // A machine this slow to wake gets the longest lead, and no spin at all.
    const auto lead = i < kitcore::kSamplesBeforeAdapting ? kitcore::kLongestSpinLead : kitcore::kLongestSpinLead;
    ASSERT_EQ(timer.sleeps.back(), deadline - lead) << i;
    ASSERT_EQ(timer.now, deadline - lead + 5ms) << i;
  }
  EXPECT_EQ(timer.yields, 0);
}

TEST(PacerWait, AStallOfMoreThanATenthOfASecondRestartsTheClockFromNow) {
  struct Case {
    PaceClock::duration stall;
    bool restarts;
  };
  for (const Case& c : {Case{90ms, false}, Case{100ms, false}, Case{101ms, true}, Case{2s, true}}) {
    Pacer pacer;
    FakeTimer timer(kStart);
    for (int i = 0; i < 3; ++i) pacer.WaitNextTick(timer);
    const auto gridTick = kStart + 3 * Pacer::kTick;  // where the last wait ended
    ASSERT_EQ(timer.now, gridTick);
    timer.now += c.stall;
    const auto stallEnd = timer.now;
    pacer.WaitNextTick(timer);
    if (c.restarts) {
      EXPECT_EQ(timer.now, stallEnd + Pacer::kTick) << c.stall.count();
    } else {
      // The missed ticks are run at once, without sleeping, until the grid is ahead again.
      EXPECT_EQ(timer.now, stallEnd) << c.stall.count();
      while (timer.now == stallEnd) pacer.WaitNextTick(timer);
      const auto sinceTick = (timer.now - kStart) % Pacer::kTick;
      EXPECT_LT(sinceTick, kYieldStep) << c.stall.count();
    }
  }
  // So does a restart asked for.
  Pacer pacer;
  FakeTimer timer(kStart);
  pacer.WaitNextTick(timer);
  timer.now += 3ms;
  pacer.Restart();
  const auto asked = timer.now;
  pacer.WaitNextTick(timer);
  EXPECT_EQ(timer.now, asked + Pacer::kTick);
}

TEST(SpinLead, LeadsByTheMedianWakeUpOfTheWindowAndNoMoreThanTheLongest) {
  using kitcore::kSpinLeadMargin;
  constexpr int kWindow = kitcore::WakeLateness::kSamples;
  // Samples of 50 us, with `late` of them (the last ones) taking `lateBy` instead.
  auto window = [](int count, int late, PaceClock::duration lateBy) {
    kitcore::WakeLateness w;
    for (int i = 0; i < count; ++i) kitcore::RecordWakeLateness(w, i >= count - late ? lateBy : 50us);
    return w;
  };
  struct Case {
    const char* what;
    kitcore::WakeLateness lateness;
    PaceClock::duration lead;
  };
  const Case cases[] = {
      {"nothing measured yet", {}, kitcore::kLongestSpinLead},
      {"too few wake-ups", window(kitcore::kSamplesBeforeAdapting - 1, 0, 0us), kitcore::kLongestSpinLead},
      {"just enough", window(kitcore::kSamplesBeforeAdapting, 0, 0us), 50us + kSpinLeadMargin},
      {"the latest of them late", window(kWindow, kitcore::kWakeUpsNotCovered, 5ms), 50us + kSpinLeadMargin},
      {"one late wake-up too many", window(kWindow, kitcore::kWakeUpsNotCovered + 1, 400us), 400us + kSpinLeadMargin},
      {"half a window leaves out half as many", window(kWindow / 2, kitcore::kWakeUpsNotCovered / 2 + 1, 400us),
       400us + kSpinLeadMargin},
      {"a machine that always wakes late", window(kWindow, kWindow, 10ms), kitcore::kLongestSpinLead},
      {"a clock that seems to run back", window(kWindow, kWindow, -20us), kSpinLeadMargin},
  };
  for (const Case& c : cases) EXPECT_EQ(kitcore::SpinLead(c.lateness), c.lead) << c.what;
}

TEST(SpinLead, ForgetsWakeUpsOlderThanTheWindow) {
  constexpr int kWindow = kitcore::WakeLateness::kSamples;
  kitcore::WakeLateness w;
  for (int i = 0; i < kWindow; ++i) kitcore::RecordWakeLateness(w, 400us);
  // Until all but the uncovered share of the late ones have been replaced, they set the lead.
  for (int i = 0; i < kWindow - kitcore::kWakeUpsNotCovered - 1; ++i) kitcore::RecordWakeLateness(w, 50us);
  EXPECT_EQ(kitcore::SpinLead(w), 400us + kitcore::kSpinLeadMargin);
  kitcore::RecordWakeLateness(w, 50us);
  EXPECT_EQ(kitcore::SpinLead(w), 50us + kitcore::kSpinLeadMargin);
}

}  // namespace
