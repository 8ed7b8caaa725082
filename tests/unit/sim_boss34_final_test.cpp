// The final boss on the boss arena: its ground and air picks with the roll count that forces a
// change, the phase changes through the dash and jump back and through the dive and skid, each
// attack's shots (boss rush too), the crawl its slides end in, the edge test, and the boss
// standing still outside play (its time stop is with the stage-3 boss's).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "simulation/boss_common.h"
#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"
#include "simulation/final_boss.h"
#include "simulation/player.h"
#include "simulation/player_actions.h"
#include "state/asset_tables.h"
#include "state/run_values.h"
#include "tests/support/boss_arena.h"
#include "tests/support/boss_steps.h"
#include "tests/support/seeded_draws.h"
#include "tests/support/world_harness.h"

namespace {

using namespace testing_support;
using world::player;

// Each test and each case loads this scene's arena again, so a case starts with no shots and the
// boss back at its start; the third argument of the load puts her on the left at 32 or on the
// right at 300, as the wave and dash tests rely on.
constexpr int kScene = static_cast<int>(SceneId::FinalBoss);

class FinalBoss : public ::testing::Test {
 protected:
  void SetUp() override { LoadBossArena(kScene, EnemyKind::Pyrrin, 32); }
  // The boss is always the first enemy entry of the arena.
  static EnemyRecord& Boss() { return world::enemies[0]; }
  static void Step(int frames = 1) { StepBoss(UpdateFinalBoss, frames); }
  // Returns how many steps it took for the boss's state to change, so a test can check a state's
  // remaining length, such as 40 - 23.
  static int StepUntilStateChanges() { return StepBossUntilStateChanges(UpdateFinalBoss); }
  static void Enter(int state, int stateTimer = 0) { EnterBossState(state, stateTimer); }
  // The boss hanging in the air phase where a jump back leaves it.
  static void Airborne(double x) {
    Boss().x = x;
    Boss().y = 50;
    // A counter of 1 is what the later tests treat as the air phase: the idle then lasts ten
    // frames and picks 4, 8 or 9, the jump back leaves it at 1 and the dive's landing sets it to
    // 0.
    bossSequenceCounter = 1;
  }
  // The shots come back as copies, so what a test captured does not move with later steps.
  static std::vector<ShotRecord> Shots() { return ActiveEnemyShots(); }
};

// Each pick: the stored pick and roll count before it, the scripted draws, and what follows.
TEST_F(FinalBoss, PicksCountTheirRollsAndForceAChangeAfterFive) {
  const struct {
    const char* what;
    int phase, last, previous;
    std::initializer_list<Draw> draws;
    // Here bossPreviousPick acts as a roll count: each draw adds one, a roll equal to the stored
    // pick is drawn again and counted too, and once the count passes four the next pick takes no
    // draw, forces the dash or dive and resets the count to 0; for example last 0 with draws 0
    // then 1 gives state 2, last 1 and count 2.
    int state, lastAfter, previousAfter;
  } cases[] = {
      {"first ground pick redraws 0 and counts 2", 0, 0, 0, {{3, 0}, {3, 1}}, 2, 1, 2},
      {"ground roll 2 hops", 0, 1, 1, {{3, 2}}, 3, 2, 2},
      {"ground roll 3 dashes and stores nothing", 0, 1, 2, {{3, 3}}, 6, 1, 3},
      {"roll 0 waves", 0, 2, 4, {{3, 0}}, 1, 0, 5},
      {"more than four rolls force the dash", 0, 2, 5, {}, 6, 2, 0},
      {"after an air phase 3 is redrawn", 0, 3, 0, {{3, 3}, {3, 3}, {3, 1}}, 2, 1, 3},
      {"the first air pick redraws a stored ground roll", 1, 1, 0, {{2, 1}, {2, 2}}, 9, 5, 2},
      {"an air roll of 0 dives", 1, 0 + 3, 2, {{2, 0}}, 4, 3, 3},
      {"air dash after air dash", 1, 4, 1, {{2, 1}}, 8, 4, 2},
      {"volley after volley", 1, 5, 1, {{2, 2}}, 9, 5, 2},
      {"more than four rolls force the dive", 1, 5, 5, {}, 4, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadBossArena(kScene, EnemyKind::Pyrrin, 32);
    if (c.phase == 1) Airborne(150);
    bossLastPick = c.last;
    bossPreviousPick = c.previous;
    // The ground idle lasts 30 frames and the air idle 10, so a timer of 29 or 9 makes the next
    // step the picking frame.
    Enter(0, c.phase == 1 ? 9 : 29);
    // The seed is chosen before the step so the boss's own draws give the scripted values; cases
    // with no draws show that a forced pick takes none.
    SeedForDraws(c.draws);
    Step();
    EXPECT_EQ(Boss().state, c.state);
    EXPECT_EQ(bossLastPick, c.lastAfter);
    EXPECT_EQ(bossPreviousPick, c.previousAfter);
    EXPECT_EQ(Boss().stateTimer, 1) << "the attack ran its first frame at once";
  }
}

TEST_F(FinalBoss, IdleIsThirtyFramesOnTheGroundTenInTheAir) {
  // After 29 steps the boss is still idle; the 30th step picks, and a ground roll of 1 gives the
  // floor beam, state 2.
  Step(29);
  EXPECT_EQ(Boss().state, 0);
  SeedForDraws({{3, 1}});
  Step();
  EXPECT_EQ(Boss().state, 2);

  LoadBossArena(kScene, EnemyKind::Pyrrin, 32);
  Airborne(150);
  Step(9);
  EXPECT_EQ(Boss().state, 0);
  SeedForDraws({{2, 1}});
  // An air roll of 1 gives the air dash, state 8.
  Step();
  EXPECT_EQ(Boss().state, 8);
}

TEST_F(FinalBoss, DashThenJumpBackIntoTheAirDroppingAFireBall) {
  // She is on the right: the dash goes right, the jump back to the left.
  LoadBossArena(kScene, EnemyKind::Pyrrin, 300);
  Boss().x = 150;
  Enter(6);
  // The dash's first 20 frames are a wind-up on the spot; the jump sound marks frame 21, and 19
  // more frames carry it 76 pixels right before the jump back, state 7.
  Step(20);
  EXPECT_EQ(Boss().x, 150) << "the wind-up stands";
  EXPECT_EQ(CountSound(sound::kJump2), 0);
  Step();
  EXPECT_EQ(CountSound(sound::kJump2), 1);
  EXPECT_EQ(StepUntilStateChanges(), 19);
  EXPECT_NEAR(Boss().x, 150 + 76, 1e-9);
  EXPECT_EQ(Boss().state, 7);

  const double x0 = Boss().x;
  int frames = 0;
  while (Boss().state == 7 && frames < 200) {
    Step();
    ++frames;
    // The fire ball comes on the jump back's 11th frame, the one frame the drift does not slow.
    if (frames == 11) {
      const auto shots = Shots();
      ASSERT_EQ(shots.size(), 1u);
      EXPECT_EQ(shots[0].kind, static_cast<int>(ShotKind::FireBallRight)) << "away from the drift";
      EXPECT_EQ(shots[0].width, 20);
      EXPECT_EQ(shots[0].x, EnemyCentreX(Boss()) - 10);
      EXPECT_EQ(shots[0].vx, 2);
      EXPECT_EQ(shots[0].vy, 1.5);
    }
  }
  // 49 slow-downs of 0.1 bring 5 under 0.2; the frame of the fire ball is not one of them.
  EXPECT_EQ(frames, 50);
  EXPECT_EQ(Boss().state, 0);
  EXPECT_EQ(bossSequenceCounter, 1);
  EXPECT_EQ(Boss().y, 50) << "101.5 pixels up, then truncated";
  EXPECT_EQ(Boss().vy, 0);
  EXPECT_EQ(Boss().vx, 1) << "facing her again";
  // The jump back moves 122.5 pixels against the dash, the same distance the left-dash case below
  // expects the other way.
  EXPECT_NEAR(x0 - Boss().x, 122.5, 1e-9);
  EXPECT_EQ(Shots().size(), 1u);
}

// The jump back goes against the dash and drops its fire ball the other way; a wall beside the
// boss holds it in place but the jump back slows and ends all the same.
TEST_F(FinalBoss, JumpBackEitherWayAndAgainstEitherWall) {
  // In the wall cases endX equals the start x: the wall holds the boss in place, yet the jump back
  // still takes 50 frames and still fires.
  const struct {
    const char* what;
    double x, dashVx;
    ShotKind ball;
    double ballVx, endX;
  } cases[] = {
      {"after a dash left", 150, -6, ShotKind::FireBallLeft, -2, 150 + 122.5},
      {"against the right wall", 288, -6, ShotKind::FireBallLeft, -2, 288},
      {"against the left wall", 1, 6, ShotKind::FireBallRight, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadBossArena(kScene, EnemyKind::Pyrrin, 150);
    Boss().x = c.x;
    Boss().vx = c.dashVx;
    Enter(7);
    int frames = 0;
    while (Boss().state == 7 && frames < 200) {
      const double cx = EnemyCentreX(Boss());
      const double cy = EnemyCentreY(Boss());
      const double x = Boss().x;
      Step();
      ++frames;
      if (frames == 11) {
        EXPECT_EQ(Boss().x, x) << "it holds still as it fires";
        const auto shots = Shots();
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].kind, static_cast<int>(c.ball));
        EXPECT_EQ(shots[0].x, cx - 10);
        EXPECT_EQ(shots[0].y, cy - 10);
        EXPECT_EQ(shots[0].width, 20);
        EXPECT_EQ(shots[0].height, 20);
        EXPECT_EQ(shots[0].vx, c.ballVx);
        EXPECT_EQ(shots[0].vy, 1.5);
      }
    }
    EXPECT_EQ(frames, 50);
    EXPECT_EQ(Boss().state, 0);
    EXPECT_EQ(bossSequenceCounter, 1);
    EXPECT_EQ(Boss().y, 50);
    EXPECT_NEAR(Boss().x, c.endX, 1e-9);
  }
}

TEST_F(FinalBoss, DiveLandsSkidsAndReturnsToTheGround) {
  Airborne(250);
  Enter(4);
  Step();
  EXPECT_EQ(Boss().vy, 8);
  EXPECT_EQ(Boss().vx, -10);
  EXPECT_EQ(Boss().y, 50);
  // Adds the first step, which only set the speeds and left y at 50.
  const int frames = 1 + StepUntilStateChanges();
  EXPECT_EQ(frames, 14) << "102 pixels at 8 a frame, and the landing frame";
  EXPECT_EQ(Boss().state, 5);
  EXPECT_EQ(Boss().y, 152);
  EXPECT_EQ(bossSequenceCounter, 0);
  EXPECT_EQ(CountSound(sound::kLand), 1);

  // Clears the landing's sounds so the skid's own impact, blast and slide are counted alone.
  ClearSoundLog();
  Step();
  EXPECT_EQ(Boss().vx, -5) << "on in the dive's direction";
  EXPECT_EQ(CountSound(sound::kImpact), 1);
  EXPECT_EQ(CountSound(sound::kBlast), 1);
  EXPECT_EQ(CountSound(sound::kSlide), 1);
  // The speed eases to 1 and stays there, each such frame moving 0.8.
  Step(21);
  EXPECT_EQ(Boss().vx, -1);
  const double x = Boss().x;
  Step();
  EXPECT_NEAR(Boss().x, x - 0.8, 1e-12);
  EXPECT_EQ(Boss().vx, -1);
  // The skid lasts 40 frames and 23 have run (1 + 21 + 1), so 17 remain.
  EXPECT_EQ(StepUntilStateChanges(), 40 - 23);
  EXPECT_EQ(Boss().state, 0);
}

TEST_F(FinalBoss, DiveBouncesOffAWallAndFallsOn) {
  PutHeroineCentreAt(310);
  Airborne(280);
  Enter(4);
  // The first step only sets the speeds, so y 58 after two steps is one fall of 8; from then on x
  // goes down by 10 a frame against the wall.
  Step(2);
  EXPECT_EQ(Boss().vx, -10) << "turned at the right wall";
  EXPECT_EQ(Boss().x, 280);
  EXPECT_EQ(Boss().y, 58);
  Step();
  EXPECT_EQ(Boss().x, 270);
  EXPECT_EQ(Boss().y, 66);
}

TEST_F(FinalBoss, HopRisesUntilItsSpeedTurnsThenDives) {
  Enter(3);
  // The hop is done once its upward speed has turned, and it goes straight into the dive, state 4,
  // 93 pixels above the floor line at 152.
  EXPECT_EQ(StepUntilStateChanges(), 31) << "the 30th move leaves vy just above 0";
  EXPECT_EQ(Boss().state, 4);
  EXPECT_GT(Boss().vy, 0);
  EXPECT_LT(Boss().vy, 1e-12);
  EXPECT_NEAR(Boss().y, 152 - 93, 1e-9);
  EXPECT_EQ(bossSequenceCounter, 0) << "a hop stays on the ground";
}

TEST_F(FinalBoss, WaveAndFloorBeamWithTheirBossRushDamage) {
  for (int rush : {0, 1})
    for (bool right : {false, true}) {
      SCOPED_TRACE(testing::Message() << "rush " << rush << ", right " << right);
      LoadBossArena(kScene, EnemyKind::Pyrrin, right ? 300 : 32);
      bossRushMode = rush;
      Boss().x = 150;
      Enter(1);
      Step(30);
      EXPECT_TRUE(Shots().empty());
      Step();
      auto shots = Shots();
      ASSERT_EQ(shots.size(), 1u);
      EXPECT_EQ(shots[0].kind, static_cast<int>(ShotKind::FullWidthWave));
      // The wave is 360 wide and starts 12 pixels clear of the boss: at x + 30 + 12 when she is
      // right, or at x - 360 - 12 = 150 - 372 when she is left.
      EXPECT_EQ(shots[0].x, right ? 150 + 30 + 12 : 150 - 372);
      EXPECT_EQ(shots[0].y, 142);
      EXPECT_EQ(shots[0].width, 360);
      EXPECT_EQ(shots[0].height, 20);
      EXPECT_EQ(shots[0].damage, 1);
      EXPECT_EQ(CountSound(sound::kWave), 1);
      EXPECT_EQ(StepUntilStateChanges(), 50 - 31);

      // Removes the wave so the beam is the only active shot.
      enemyShots[0].active = 0;
      Enter(2);
      Step(31);
      shots = Shots();
      ASSERT_EQ(shots.size(), 1u);
      EXPECT_EQ(shots[0].kind, static_cast<int>(ShotKind::FullWidthBeam));
      EXPECT_EQ(shots[0].x, 0);
      // The beam, 5 high, has its bottom edge at 152 + 40 = 192.
      EXPECT_EQ(shots[0].y, 152 + 40 - 5);
      EXPECT_EQ(shots[0].width, 360);
      EXPECT_EQ(shots[0].height, 5);
      EXPECT_EQ(shots[0].damage, rush ? 2 : 1);
      EXPECT_EQ(StepUntilStateChanges(), 40 - 31);
    }
}

TEST_F(FinalBoss, VolleyGlidesAwayFiringDownAndLevelAtHerSide) {
  // The angles are compared exactly, so these literals carry the precision the boss stores.
  const double q = 0.7853981852531433, tq = 2.356194496154785, e = 0.39269909262657166, se = 2.7488937377929688,
               pi = 3.1415927410125732;
  const struct {
    int rush;
    bool herRight;
    std::vector<double> angles;
  } cases[] = {
      {0, false, {tq, pi}},
      {0, true, {q, 0}},
      {1, false, {tq, se, pi}},
      {1, true, {q, e, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "rush " << c.rush << ", right " << c.herRight);
    LoadBossArena(kScene, EnemyKind::Pyrrin, 32);
    bossRushMode = c.rush;
    Airborne(150);
    PutHeroineCentreAt(c.herRight ? 250 : 50);
    // A boss-rush volley adds a middle shot between the slanted one and the level one, so its
    // cases have three angles instead of two.
    Enter(9);
    Step();
    EXPECT_EQ(Boss().vx, c.herRight ? -3 : 3) << "away from her";
    std::vector<ShotRecord> fired;
    for (int t = 1; t < 60; ++t) {
      const std::size_t before = Shots().size();
      Step();
      const auto shots = Shots();
      if (shots.size() > before) {
        // The loop starts after one step, so t 10, 20 and 30 are the volley's 11th, 21st and 31st
        // frames.
        EXPECT_TRUE(t == 10 || t == 20 || t == 30) << t;
        const ShotRecord& s = shots.back();
        EXPECT_EQ(s.x, EnemyCentreX(Boss()) - 3);
        EXPECT_EQ(s.y, EnemyCentreY(Boss()) - 3);
        fired.push_back(s);
      }
    }
    ASSERT_EQ(fired.size(), c.angles.size());
    for (std::size_t i = 0; i < fired.size(); ++i) {
      EXPECT_EQ(fired[i].kind, static_cast<int>(ShotKind::ScatterShot));
      EXPECT_EQ(fired[i].angle, c.angles[i]);
      EXPECT_NEAR(fired[i].vx, 4 * std::cos(c.angles[i]), 1e-12);
      EXPECT_NEAR(fired[i].vy, 4 * std::sin(c.angles[i]), 1e-12);
    }
    EXPECT_EQ(Boss().state, 0);
    // The volley glides away from her but ends back in the idle facing her.
    EXPECT_EQ(Boss().vx, c.herRight ? 1 : -1);
  }
}

TEST_F(FinalBoss, AirDashEasesToACrawlOfOne) {
  Airborne(30);
  PutHeroineCentreAt(300);
  Enter(8);
  Step();
  EXPECT_EQ(Boss().vx, 7);
  EXPECT_EQ(CountSound(sound::kSlide), 1);
  // The speed eases from 7 to 1.2 over these 29 steps; on the next step the value just under 1 is
  // raised to exactly 1, and each later frame moves 0.8.
  Step(29);
  EXPECT_NEAR(Boss().vx, 1.2, 1e-9);
  Step();
  EXPECT_EQ(Boss().vx, 1) << "0.999... is raised back to 1";
  const double x = Boss().x;
  Step(9);
  EXPECT_NEAR(Boss().x, x + 9 * 0.8, 1e-9);
  // The air dash ends in the idle after 40 frames without leaving the air height.
  EXPECT_EQ(Boss().state, 0);
  EXPECT_EQ(Boss().y, 50) << "no vertical motion";
}

// Her centre 10 pixels right of the boss's counts as left for every direction it takes.
TEST_F(FinalBoss, EveryDirectionByTheEdgeTest) {
  const struct {
    int state;
    double vx;
  } cases[] = {{0, -1}, {1, -1}, {2, -1}, {3, -1}, {4, -10}, {6, -6}, {8, -7}, {9, 3}};
  for (int d : {10, 15}) {
    for (const auto& c : cases) {
      LoadBossArena(kScene, EnemyKind::Pyrrin);
      Boss().x = 150;
      PutHeroineCentreAt(165 + d);
      Enter(c.state);
      Step();
      // With d 10 every state takes the direction it uses when she is on the left; d 15 flips each
      // sign, so the edge lies between the two.
      EXPECT_EQ(Boss().vx, d == 15 ? -c.vx : c.vx) << "state " << c.state << ", d " << d;
    }
  }
}

TEST_F(FinalBoss, OutsidePlayItIdlesOnTheGroundFacingHer) {
  SetPhase(StagePhase::BossEntrance);
  // The arena is not reloaded between these centres, so the boss keeps its place and only her
  // centre moves; 301 still counts as left and 302 as right.
  for (double centre : {40.0, 302.0, 301.0}) {
    PutHeroineCentreAt(centre);
    Step(40);
    EXPECT_EQ(Boss().state, 0);
    // The idle's timer stays at 0 outside play, so no pick is ever reached.
    EXPECT_EQ(Boss().stateTimer, 0);
    EXPECT_EQ(Boss().vx, centre >= 302 ? 1 : -1) << centre;
  }
  EXPECT_EQ(Boss().animTimer, 0) << "this boss never animates";
}

}  // namespace
