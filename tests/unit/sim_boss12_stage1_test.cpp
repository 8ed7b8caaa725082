// The stage-1 boss on the arena fixture: the pick that never comes three times running, the
// idle's length and its count only in play, the ice wave's chain, the snow jump's flakes and
// beams, the rush's flat box and its wall snaps, the boss-rush escape, and which ends wait for play.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/random.h"
#include "simulation/boss_common.h"
#include "simulation/effects.h"
#include "simulation/enemy_shots.h"
#include "simulation/player.h"
#include "simulation/stage1_boss.h"
#include "state/asset_tables.h"
#include "state/run_values.h"
#include "tests/support/boss_arena.h"
#include "tests/support/world_harness.h"

namespace {

using testing_support::CountSound;
using testing_support::PutHeroineCentreAt;
using S = Stage1BossState;

constexpr int kScene = 4;

EnemyRecord& Arena(unsigned seed = 1) { return testing_support::LoadBossArena(kScene, EnemyKind::Hoarel, 32, seed); }

void Step(int frames = 1) {
  for (int i = 0; i < frames; ++i) UpdateStage1Boss(0);
}
S StateOf(const EnemyRecord& boss) { return static_cast<S>(boss.state); }
void Enter(EnemyRecord& boss, S state, int timer = 0) {
  boss.state = static_cast<int>(state);
  boss.stateTimer = timer;
}

// The first seed whose fresh draws satisfy want; the generator is then seeded with it again, so
// the boss sees the same draws.
unsigned SeedWhere(const std::function<bool()>& want) {
  for (unsigned seed = 1; seed < 100000; ++seed) {
    SeedRandom(seed);
    if (want()) {
      SeedRandom(seed);
      return seed;
    }
  }
  ADD_FAILURE() << "no seed found";
  return 0;
}

// The draws the generator will give from now on (it is seeded again afterwards).
std::vector<int> NextDraws(unsigned seed, const std::vector<int>& maxima) {
  SeedRandom(seed);
  std::vector<int> out;
  for (int m : maxima) out.push_back(RandomUpTo(m));
  SeedRandom(seed);
  return out;
}

int CountShots(ShotKind kind) {
  int n = 0;
  for (const ShotRecord& s : enemyShots) n += s.active == 1 && s.kind == static_cast<int>(kind);
  return n;
}
std::vector<const ShotRecord*> Shots(ShotKind kind) {
  std::vector<const ShotRecord*> out;
  for (const ShotRecord& s : enemyShots)
    if (s.active == 1 && s.kind == static_cast<int>(kind)) out.push_back(&s);
  return out;
}

TEST(Stage1Boss, PickNeverComesThreeTimesRunning) {
  struct Case {
    int last, previous;
    int firstDraw;     // what the generator gives first
    int expectedPick;  // -1: the first draw that differs from last
    S expectedState;
  };
  const Case cases[] = {
      {0, 0, 0, -1, S::Idle},      // a fight's first draw of 0 is drawn again
      {2, 2, 2, -1, S::Idle},      // a third 2 in a row is drawn again
      {2, 1, 2, 2, S::OrbVolley},  // a second 2 is allowed
      {0, 0, 4, 4, S::IceWave},    // 4 is another pick than 0, yet the same attack
      {4, 0, 0, 0, S::IceWave},   {3, 3, 1, 1, S::SnowJump}, {1, 1, 3, 3, S::Rush},
  };
  for (const Case& c : cases) {
    EnemyRecord& boss = Arena();
    bossLastPick = c.last;
    bossPreviousPick = c.previous;
    boss.stateTimer = 39;
    const unsigned seed = SeedWhere([&] { return RandomUpTo(4) == c.firstDraw; });
    int pick = c.expectedPick;
    if (pick < 0) {
      SeedRandom(seed);
      do pick = RandomUpTo(4);
      while (pick == c.last);
      SeedRandom(seed);
    }
    const S state = c.expectedPick >= 0      ? c.expectedState
                    : pick == 0 || pick == 4 ? S::IceWave
                                             : static_cast<S>(pick + 1);
    Step();
    EXPECT_EQ(StateOf(boss), state) << c.last << c.previous << c.firstDraw;
    EXPECT_EQ(bossLastPick, pick);
    EXPECT_EQ(bossPreviousPick, c.last);
    EXPECT_EQ(boss.stateTimer, 0);
  }
}

TEST(Stage1Boss, PicksOverALongFightNeverTripleAndCoverEveryAttack) {
  EnemyRecord& boss = Arena(7);
  std::vector<int> picks;
  for (int frame = 0; frame < 60000; ++frame) {
    const S before = StateOf(boss);
    Step();
    // A pick is made at the idle's end and at the ice wave's chain.
    const bool picked = (before == S::Idle || before == S::IceWave) && StateOf(boss) != before;
    if (picked) picks.push_back(bossLastPick);
  }
  ASSERT_GT(picks.size(), 200u);
  int seen[5] = {};
  for (std::size_t i = 0; i < picks.size(); ++i) {
    ++seen[picks[i]];
    if (i >= 2) {
      EXPECT_FALSE(picks[i] == picks[i - 1] && picks[i] == picks[i - 2]) << i;
    }
  }
  for (int k = 0; k < 5; ++k) EXPECT_GT(seen[k], 0) << k;
}

TEST(Stage1Boss, FirstIdleIsFortyFramesOfPlayAndLaterOnesThirtyNine) {
  EnemyRecord& boss = Arena();
  SetPhase(StagePhase::BossEntrance);
  Step(200);
  EXPECT_EQ(StateOf(boss), S::Idle);
  EXPECT_EQ(boss.stateTimer, 0);
  SetPhase(StagePhase::Playing);
  Step(39);
  EXPECT_EQ(StateOf(boss), S::Idle);
  Step();
  EXPECT_NE(StateOf(boss), S::Idle);

  // After the snow jump and the rush the idle starts at 1.
  for (S attack : {S::SnowJump, S::Rush}) {
    EnemyRecord& b = Arena();
    Enter(b, attack);
    int frames = 0;
    while (StateOf(b) == attack && frames < 400) Step(), ++frames;
    ASSERT_EQ(StateOf(b), S::Idle);
    EXPECT_EQ(b.stateTimer, 1);
    int idle = 0;
    while (StateOf(b) == S::Idle) Step(), ++idle;
    EXPECT_EQ(idle, 39) << static_cast<int>(attack);
  }
}

TEST(Stage1Boss, IceWaveGoesAwayFromTheBossSideAndChainsAsIfPicked) {
  for (double x : {272.0, 160.0}) {
    EnemyRecord& boss = Arena();
    boss.x = x;
    bossLastPick = 4;
    bossPreviousPick = 2;
    Enter(boss, S::IceWave);
    Step(19);
    EXPECT_EQ(CountSound(sound::kIce), 0);
    Step();
    EXPECT_EQ(CountSound(sound::kIce), 1);
    const ShotKind kind = x > 160 ? ShotKind::IceWaveLeft : ShotKind::IceWaveRight;
    const auto waves = Shots(kind);
    ASSERT_EQ(waves.size(), 1u) << x;
    EXPECT_EQ(waves[0]->x, x + 20);
    EXPECT_EQ(waves[0]->y, 162);
    EXPECT_EQ(waves[0]->width, 20);
    EXPECT_EQ(waves[0]->damage, 1);
    SeedWhere([] { return RandomUpTo(2) == 2; });
    Step(59);
    EXPECT_EQ(StateOf(boss), S::IceWave);
    Step();
    EXPECT_EQ(StateOf(boss), S::Rush);
    EXPECT_EQ(boss.stateTimer, 0);
    EXPECT_EQ(bossLastPick, 3);
    EXPECT_EQ(bossPreviousPick, 4);
  }
}

TEST(Stage1Boss, SnowJumpRisesHangsSnowsAndLandsBackOnTheFloor) {
  EnemyRecord& boss = Arena();
  Enter(boss, S::SnowJump);
  Step(50);  // t 0 to 49: the rise
  EXPECT_LT(boss.y, 132 - 60);
  const double top = boss.y;
  // t 50: the flash and five flakes, drawn in order after the flash's own angle.
  const unsigned seed = 99;
  const std::vector<int> d = NextDraws(seed, {30, 300, 180, 300, 180, 300, 180, 300, 180, 300, 180});
  Step();
  EXPECT_EQ(CountSound(sound::kOmen), 1);
  EXPECT_EQ(world::effects[0].kind, static_cast<int>(EffectKind::ShortFlash));
  const auto flakes = Shots(ShotKind::Snowflake);
  ASSERT_EQ(flakes.size(), 5u);
  for (int n = 0; n < 5; ++n) {
    // The boss stands right of the middle: flakes from the right, drifting left.
    EXPECT_EQ(flakes[n]->x, d[1 + 2 * n] + 80 - 3) << n;
    EXPECT_EQ(flakes[n]->y, -10 - d[2 + 2 * n] - 3) << n;
    EXPECT_EQ(flakes[n]->vx, -0.15);
    EXPECT_EQ(flakes[n]->vy, 1.0);
    EXPECT_EQ(flakes[n]->width, 6);
    EXPECT_EQ(flakes[n]->height, 6);
  }
  Step(10);  // hangs through t 60
  EXPECT_EQ(boss.y, top);
  int frames = 0;
  while (StateOf(boss) == S::SnowJump && frames < 200) Step(), ++frames;
  EXPECT_EQ(StateOf(boss), S::Idle);
  EXPECT_EQ(CountSound(sound::kLand), 1);
  EXPECT_EQ(boss.y, std::trunc(boss.y));
  EXPECT_GE(boss.y + boss.height, 190);
  EXPECT_LE(boss.y + boss.height, 192);
  EXPECT_EQ(CountShots(ShotKind::TrailBeam), 0);
}

TEST(Stage1Boss, BossRushSnowJumpFiresFourBeamsAtHerInsteadOfSnow) {
  EnemyRecord& boss = Arena();
  bossRushMode = 1;
  Enter(boss, S::SnowJump);
  Step(50);
  const double angle = std::atan2(world::player.y + 21 - (boss.y + 30), world::player.x + 8 - (boss.x + 20));
  Step();  // t 50
  auto beams = Shots(ShotKind::TrailBeam);
  ASSERT_EQ(beams.size(), 1u);
  EXPECT_EQ(beams[0]->x, boss.x + 20);
  EXPECT_EQ(beams[0]->y, boss.y + 30);
  EXPECT_DOUBLE_EQ(beams[0]->angle, angle);
  EXPECT_EQ(beams[0]->width, 3);
  EXPECT_EQ(beams[0]->height, 3);
  Step(40);
  EXPECT_EQ(CountShots(ShotKind::TrailBeam), 4);
  EXPECT_EQ(CountSound(sound::kBeam), 4);
  EXPECT_EQ(CountShots(ShotKind::Snowflake), 0);
  EXPECT_EQ(CountSound(sound::kOmen), 0);
}

TEST(Stage1Boss, OrbVolleyFiresAtTenFiftyNinetyAndOneThirty) {
  EnemyRecord& boss = Arena();
  Enter(boss, S::OrbVolley);
  std::vector<int> shotFrames;
  for (int t = 1; t <= 150; ++t) {
    const int before = CountSound(sound::kShot2);
    Step();
    if (CountSound(sound::kShot2) != before) shotFrames.push_back(t);
  }
  EXPECT_EQ(shotFrames, (std::vector<int>{10, 50, 90, 130}));
  // Each orb starts at one of three heights along the body: y - 15, y + 15 or y + 45.
  const auto orbs = Shots(ShotKind::HorizontalOrb);
  ASSERT_EQ(orbs.size(), 4u);
  for (const ShotRecord* orb : orbs) {
    const double dy = orb->y - boss.y;
    EXPECT_TRUE(dy == -15 || dy == 15 || dy == 45) << dy;
  }
  EXPECT_EQ(StateOf(boss), S::Idle);
  EXPECT_EQ(boss.stateTimer, 0);
}

TEST(Stage1Boss, RushFlattensTheBoxAndSnapsAtEitherWall) {
  struct Case {
    double startX;
    double atWall, restored, settled;
  };
  // From the right half it rushes left; from the left half, right.
  const Case cases[] = {{272, 0, 10, 13}, {40, 260, 270, 267}};
  for (const Case& c : cases) {
    EnemyRecord& boss = Arena();
    boss.x = c.startX;
    Enter(boss, S::Rush);
    Step();
    EXPECT_EQ(boss.width, 60);
    EXPECT_EQ(boss.height, 20);
    EXPECT_EQ(boss.x, c.startX - 10);
    EXPECT_EQ(boss.y, 152);
    EXPECT_EQ(boss.vx, c.startX > 170 ? -15 : 15);
    EXPECT_EQ(CountSound(sound::kJump2), 1);
    Step(30);
    EXPECT_EQ(CountSound(sound::kJet), 1);
    EXPECT_EQ(boss.x, c.startX - 10);  // no move before t 31
    // Run until the box comes back.
    int frames = 0;
    while (boss.width == 60 && frames < 100) Step(), ++frames;
    EXPECT_EQ(boss.width, 40);
    EXPECT_EQ(boss.height, 60);
    EXPECT_EQ(boss.x, c.restored) << c.startX;
    EXPECT_EQ(boss.y, 132);
    Step(6);
    EXPECT_EQ(boss.x, c.settled) << c.startX;
    int more = 0;
    while (StateOf(boss) == S::Rush && more < 200) Step(), ++more;
    EXPECT_EQ(boss.vx, 0);
    EXPECT_EQ(boss.x, c.settled);
  }
}

TEST(Stage1Boss, BossRushEscapesWhenSheIsCloserThanAHundredPixels) {
  for (double gap : {99.0, 100.0}) {
    EnemyRecord& boss = Arena();
    bossRushMode = 1;
    PutHeroineCentreAt(292 - gap);
    bossLastPick = 2;
    bossPreviousPick = 1;
    boss.stateTimer = 39;
    Step();
    if (gap == 100.0) {
      EXPECT_NE(StateOf(boss), S::FadeOut);
      EXPECT_NE(StateOf(boss), S::Idle);
      continue;
    }
    ASSERT_EQ(StateOf(boss), S::FadeOut);
    // The picks are left as they were.
    EXPECT_EQ(bossLastPick, 2);
    EXPECT_EQ(bossPreviousPick, 1);
    Step(29);
    EXPECT_EQ(StateOf(boss), S::FadeOut);
    EXPECT_EQ(boss.x, 272);
    Step();
    EXPECT_EQ(StateOf(boss), S::FadeIn);
    EXPECT_EQ(boss.x, 10);  // right of the middle: to the far left
    Step(30);
    EXPECT_EQ(StateOf(boss), S::SnowBurst);
    Step(10);
    EXPECT_EQ(CountShots(ShotKind::Snowflake), 0);
    Step();  // t 10
    const auto flakes = Shots(ShotKind::Snowflake);
    ASSERT_EQ(flakes.size(), 7u);
    for (const ShotRecord* f : flakes) EXPECT_EQ(f->vx, 0.15);  // now left of the middle
    Step(28);
    EXPECT_EQ(StateOf(boss), S::SnowBurst);
    Step();
    EXPECT_EQ(StateOf(boss), S::Idle);
  }
  // From the left half the teleport goes to 310 - width.
  EnemyRecord& boss = Arena();
  boss.x = 20;
  Enter(boss, S::FadeOut, 29);
  Step();
  EXPECT_EQ(boss.x, 270);
}

TEST(Stage1Boss, OutsidePlayOnlyTheIceWaveAndTheFadesEnd) {
  struct Case {
    S state;
    int frames;  // well past the state's end
    bool ends;
  };
  const Case cases[] = {{S::Idle, 100, false},      {S::IceWave, 80, true},    {S::SnowJump, 300, false},
                        {S::OrbVolley, 300, false}, {S::Rush, 300, false},     {S::FadeOut, 30, true},
                        {S::FadeIn, 30, true},      {S::SnowBurst, 100, false}};
  for (StagePhase phase : {StagePhase::BossEntrance, StagePhase::Dying, StagePhase::BossDefeated}) {
    for (const Case& c : cases) {
      EnemyRecord& boss = Arena();
      Enter(boss, c.state);
      SetPhase(phase);
      Step(c.frames);
      EXPECT_EQ(StateOf(boss) != c.state, c.ends) << static_cast<int>(c.state) << " phase " << static_cast<int>(phase);
    }
  }
  // A timer that ran past its end in another phase does not end the state when play resumes.
  EnemyRecord& boss = Arena();
  Enter(boss, S::OrbVolley);
  SetPhase(StagePhase::Dying);
  Step(160);
  SetPhase(StagePhase::Playing);
  Step(100);
  EXPECT_EQ(StateOf(boss), S::OrbVolley);
}

TEST(Stage1Boss, UnknownStateDoesNothingButTheAnimation) {
  EnemyRecord& boss = Arena();
  boss.state = 8;
  boss.stateTimer = 5;
  const EnemyRecord before = boss;
  Step();
  EXPECT_EQ(boss.stateTimer, 5);
  EXPECT_EQ(boss.x, before.x);
  EXPECT_EQ(boss.animTimer, 1);
  EXPECT_TRUE(testing_support::SoundLog().empty());
}

}  // namespace
