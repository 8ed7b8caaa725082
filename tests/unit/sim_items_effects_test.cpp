// The effect list: ten slots, lifetimes by kind, ageing in every phase.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/random.h"
#include "simulation/effects.h"
#include "simulation/player.h"
#include "state/run_values.h"
#include "tests/support/world_harness.h"

namespace {

using namespace testing_support;
using world::effects;

// Tests the effect pool through its spawn, lifetime and ageing calls: a full pool that turns away
// an extra spawn without touching the random generator, reuse of the lowest retired slot, each
// kind's lifetime counted frame by frame, ageing across stage phases and time stop, and spawn
// angles in six-degree steps. Each case starts from ResetWorld so every slot begins free.
constexpr int kSlash = static_cast<int>(EffectKind::SlashBurst);

// Counts only slots whose active flag is exactly 1.
int Running() {
  int n = 0;
  for (const EffectRecord& e : effects) n += e.active == 1;
  return n;
}

TEST(Effects, EleventhEffectIsDroppedWithoutDrawingARandomNumber) {
  ResetWorld();
  for (int i = 0; i < kEffectSlots; ++i) SpawnEffect(kSlash, 100 + i, 50, 0);
  ASSERT_EQ(Running(), kEffectSlots);
  for (int i = 0; i < kEffectSlots; ++i) EXPECT_EQ(effects[i].x, 100 + i);

  // Reseeding with 9 and drawing again compares the next random number with and without the
  // dropped spawn, so equal draws show it consumed none.
  SeedRandom(9);
  SpawnEffect(kSlash, 999, 999, 0);
  const int next = RandomUpTo(1'000'000);
  SeedRandom(9);
  EXPECT_EQ(next, RandomUpTo(1'000'000));
  for (const EffectRecord& e : effects) EXPECT_NE(e.x, 999);

  // A retired slot is the first one taken again, at age 0.
  effects[3].active = 0;
  effects[3].age = 0;
  effects[6].active = 0;
  effects[6].age = 0;
  // Slots 3 and 6 are both free; the spawn takes 3, the lower index, and 6 stays free.
  SpawnEffect(static_cast<int>(EffectKind::DeathRing), -5, -6, 1234);
  EXPECT_EQ(effects[3].active, 1);
  EXPECT_EQ(effects[3].kind, static_cast<int>(EffectKind::DeathRing));
  EXPECT_EQ(effects[3].x, -5);
  EXPECT_EQ(effects[3].y, -6);
  EXPECT_EQ(effects[3].age, 0);
  EXPECT_EQ(effects[6].active, 0);
}

TEST(Effects, EachKindIsSeenAtAgesOneToItsLifetimeThenFreed) {
  // Indexed by kind number, one lifetime for each of the kinds.
  const int lifetimes[kEffectKinds] = {40, 20, 60, 360, 30};
  for (int kind = 0; kind < kEffectKinds; ++kind) {
    SCOPED_TRACE(kind);
    ResetWorld();
    EXPECT_EQ(EffectLifetime(kind), lifetimes[kind]);
    SpawnEffect(kind, 0, 0, 0);
    int pictures = 0;
    // The 400-frame cap is past the longest lifetime (360), so a kind that keeps its lifetime
    // frees itself inside the loop.
    for (int frame = 1; frame <= 400; ++frame) {
      UpdateEffectLifetimes();
      // The check follows the update: a 40-frame kind is seen at ages 1 to 40 and freed by update
      // 41.
      if (effects[0].active != 1) break;
      ++pictures;
      ASSERT_EQ(effects[0].age, frame);
    }
    EXPECT_EQ(pictures, lifetimes[kind]);
    EXPECT_EQ(effects[0].active, 0);
    EXPECT_EQ(effects[0].age, 0);
  }
  // Unknown kinds are never started.
  ResetWorld();
  SpawnEffect(5, 0, 0, 0);
  SpawnEffect(-1, 0, 0, 0);
  EXPECT_EQ(Running(), 0);
  EXPECT_EQ(EffectLifetime(5), 0);
}

TEST(Effects, AgeInEveryPhaseAndWhileTimeIsStopped) {
  struct Case {
    StagePhase phase;
    int timeStop;
  } cases[] = {
      {StagePhase::Intro, 0},   {StagePhase::Playing, 1},      {StagePhase::Dying, 0},
      {StagePhase::Cleared, 0}, {StagePhase::BossEntrance, 0}, {StagePhase::BossDefeated, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "phase " << static_cast<int>(c.phase) << " time stop " << c.timeStop);
    ResetWorld();
    // A blank 20 by 15 map gives StepWorld a world with nothing in the effect's way.
    LoadFixtureMap(std::vector<std::string>(15, std::string(20, ' ')));
    PlaceHeroine(100, 100);
    world::player.timeStopActive = c.timeStop;
    world::player.timeGauge = 9000;
    SetPhase(c.phase);
    SpawnEffect(static_cast<int>(EffectKind::LongFlash), 0, 0, 0);
    StepWorld(kNoKey, 5);
    EXPECT_EQ(effects[0].age, 5);
  }
}

TEST(Effects, AngleIsAWholeNumberOfSixDegreeStepsUpToPi) {
  ResetWorld(3);
  std::set<int> steps;
  for (int round = 0; round < 400; ++round) {
    SpawnEffect(kSlash, 0, 0, 0);
    const double angle = effects[0].angle;
    EXPECT_GE(angle, 0);
    EXPECT_LE(angle, M_PI + 1e-6);
    // M_PI / 30 is six degrees, so angles from 0 to pi fall on steps 0 through 30, which is 31
    // values.
    const double step = angle / (M_PI / 30);
    EXPECT_NEAR(step, std::round(step), 1e-5);
    steps.insert(static_cast<int>(std::lround(step)));
    effects[0].active = 0;
  }
  // Every one of the 31 angles comes up.
  EXPECT_EQ(steps.size(), 31u);
}

}  // namespace
