// The stage-3 boss on the boss arena: its picks and the combo every fourth attack, the two side
// tests, the dash and its walls, the slash and the coin rings (boss rush too), the combo jump,
// the back-step with its teleport clamp, and the boss standing still outside play and in a time
// stop.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "simulation/boss_common.h"
#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"
#include "simulation/player.h"
#include "simulation/stage3_boss.h"
#include "state/asset_tables.h"
#include "state/run_values.h"
#include "tests/support/boss_arena.h"
#include "tests/support/boss_steps.h"
#include "tests/support/seeded_draws.h"
#include "tests/support/world_harness.h"

namespace {

using namespace testing_support;
using world::player;

// The arena loader and the state helpers take the scene as a plain int.
constexpr int kScene = static_cast<int>(SceneId::Stage3Boss);

// Each test starts from a freshly loaded arena with the boss in slot 0, and the helpers step only
// UpdateStage3Boss; the time-stop test further down uses StepWorld instead.
class Stage3Boss : public ::testing::Test {
 protected:
  // The third argument puts the heroine at x 32, so her centre is 40, and the boss at x 272 is 240
  // pixels off by the left edges.
  void SetUp() override { LoadBossArena(kScene, EnemyKind::Dralune, 32); }
  static EnemyRecord& Boss() { return world::enemies[0]; }
  static void Step(int frames = 1) { StepBoss(UpdateStage3Boss, frames); }
  // Returns how many frames passed before the state changed, which the tests compare with each
  // state's length.
  static int StepUntilStateChanges() { return StepBossUntilStateChanges(UpdateStage3Boss); }
  static void Enter(int state, int stateTimer = 0) { EnterBossState(state, stateTimer); }
  static std::vector<ShotRecord> Shots() { return ActiveEnemyShots(); }
};

TEST_F(Stage3Boss, ThreePicksThenTheComboWhichKeepsTheLastRoll) {
  // A first roll of 0 is rolled again; she is 240 pixels off, so roll 1 dashes.
  SeedForDraws({{3, 0}, {3, 1}});
  // Nine steps leave the idle counting; the tenth ends it and makes the pick.
  Step(9);
  EXPECT_EQ(Boss().state, 0);
  Step();
  EXPECT_EQ(Boss().state, 1);
  EXPECT_EQ(bossLastPick, 1);
  EXPECT_EQ(bossSequenceCounter, 1);
  EXPECT_EQ(StepUntilStateChanges(), 20);

  SeedForDraws({{3, 1}, {3, 2}});
  // After a dash the idle lasts 10 frames.
  EXPECT_EQ(StepUntilStateChanges(), 10);
  EXPECT_EQ(Boss().state, 3) << "roll 2: coins";
  EXPECT_EQ(StepUntilStateChanges(), 90);

  SeedForDraws({{3, 3}});
  EXPECT_EQ(StepUntilStateChanges(), 10);
  EXPECT_EQ(Boss().state, 8) << "roll 3: back-step";
  EXPECT_EQ(bossSequenceCounter, 3);
  // The back-step runs 20 frames, then state 10 runs for 10 and state 9 for 20 before the idle
  // returns.
  EXPECT_EQ(StepUntilStateChanges(), 20);
  EXPECT_EQ(StepUntilStateChanges(), 10);
  EXPECT_EQ(StepUntilStateChanges(), 20);
  ASSERT_EQ(Boss().state, 0);

  // After a back-step pick the idle lasts 30; the fourth end is the combo whatever the roll.
  SeedForDraws({{3, 3}, {3, 0}});
  EXPECT_EQ(StepUntilStateChanges(), 30);
  EXPECT_EQ(Boss().state, 5);
  // The combo resets the counter, so the next three ends are ordinary picks again.
  EXPECT_EQ(bossSequenceCounter, 0);
  EXPECT_EQ(bossLastPick, 3) << "the combo drops its roll";
  EXPECT_EQ(StepUntilStateChanges(), 20);
  EXPECT_EQ(Boss().state, 6);
  // State 6 is the jump, whose length varies by a frame or two, so its count is not checked here.
  StepUntilStateChanges();
  EXPECT_EQ(Boss().state, 7);
  EXPECT_EQ(StepUntilStateChanges(), 70);

  // The back-step stays the last roll, so this idle is a long one too.
  SeedForDraws({{3, 0}});
  EXPECT_EQ(StepUntilStateChanges(), 30);
  EXPECT_EQ(bossLastPick, 0);
  EXPECT_EQ(bossSequenceCounter, 1);
  // A roll of 0 also picks by distance: more than 100 pixels between the left edges dashes,
  // otherwise she slashes.
  EXPECT_EQ(Boss().state, std::fabs(player.x - Boss().x) > 100 ? 1 : 2);
}

// Exactly 100 pixels apart still slashes and 101 dashes, on either side of the boss; stateTimer 9
// makes the next step the pick.
TEST_F(Stage3Boss, DashOrSlashByTheDistanceOfTheLeftEdges) {
  const struct {
    double bossX, heroineX;
    int state;
  } cases[] = {{272, 172, 2}, {272, 171, 1}, {100, 200, 2}, {100, 201, 1}};
  for (const auto& c : cases) {
    LoadBossArena(kScene, EnemyKind::Dralune, c.heroineX);
    Boss().x = c.bossX;
    Boss().stateTimer = 9;
    SeedForDraws({{3, 1}});
    Step();
    EXPECT_EQ(Boss().state, c.state) << "boss " << c.bossX << ", heroine " << c.heroineX;
  }
}

// Her centre d pixels right of the boss's: the edge test needs d >= 15 (the boss's right edge),
// the centre test d >= 0.
TEST_F(Stage3Boss, EachStateTakesItsSideByItsOwnTest) {
  // The boss sits at x 150 and is 30 wide, so its centre is 165 and its right edge 180. Idle,
  // slash, coins and the combo dash turn right only from d 15. The dash uses the centre test, and
  // so does the back-step, which moves away from her. The teleport puts the boss's centre 60 left
  // of hers for negative d and 60 right otherwise, less the half width 15; d 5 gives 170 + 60 − 15
  // = 215.
  const struct {
    int d;
    double idle, dash, comboDash, backStep, teleportX;
  } cases[] = {
      {-5, -1, -7, -7, 6, 160 - 60 - 15}, {0, -1, 7, -7, -6, 165 + 60 - 15}, {5, -1, 7, -7, -6, 170 + 60 - 15},
      {14, -1, 7, -7, -6, 179 + 60 - 15}, {15, 1, 7, 7, -6, 180 + 60 - 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d);
    // Reloads the arena for every state so that nothing carries over, and returns a copy of the
    // boss after one step.
    auto run = [&](int state, int stateTimer) {
      LoadBossArena(kScene, EnemyKind::Dralune);
      Boss().x = 150;
      PutHeroineCentreAt(165 + c.d);
      Enter(state, stateTimer);
      Step();
      return Boss();
    };
    EXPECT_EQ(run(0, 0).vx, c.idle);
    EXPECT_EQ(run(2, 0).vx, c.idle) << "slash";
    EXPECT_EQ(run(3, 0).vx, c.idle) << "coins";
    EXPECT_EQ(run(1, 0).vx, c.dash);
    EXPECT_EQ(run(5, 0).vx, c.comboDash);
    EXPECT_EQ(run(8, 0).vx, c.backStep);
    // Entering state 10 at timer 9 makes this step the teleport's last, which places the boss and
    // hands over to state 9.
    const EnemyRecord t = run(10, 9);
    EXPECT_EQ(t.x, c.teleportX);
    EXPECT_EQ(t.state, 9);
  }
}

// The first frame only sounds the jump. From the second frame the boss moves by its speed, which
// starts at 7 and eases by 0.3 a frame: frames 2 to 20 move 6.7 down to 1.3, in all 19 × 7 − 0.3 ×
// 190 = 76 pixels, and the twentieth frame ends the dash.
TEST_F(Stage3Boss, DashEasesOffOverSeventySixPixelsAndPressesOnAWall) {
  Enter(1);
  Step();
  EXPECT_EQ(Boss().x, 272) << "no move at the start";
  EXPECT_EQ(CountSound(sound::kJump2), 1);
  Step();
  EXPECT_NEAR(Boss().vx, -6.7, 1e-12);
  Step(17);
  EXPECT_EQ(Boss().state, 1);
  Step();
  EXPECT_NEAR(Boss().vx, -1.3, 1e-12);
  EXPECT_NEAR(Boss().x, 272 - 76, 1e-9);
  EXPECT_EQ(Boss().state, 0);

  // Three pixels from the left wall: held there at full speed to the end.
  LoadBossArena(kScene, EnemyKind::Dralune, 100);
  // With the wall in the way the boss neither moves nor eases off, and the dash still ends on its
  // twentieth frame.
  Boss().x = 3;
  PutHeroineCentreAt(0);
  Enter(1);
  Step(19);
  EXPECT_EQ(Boss().x, 3);
  EXPECT_EQ(Boss().vx, -7);
  Step();
  EXPECT_EQ(Boss().state, 0);
}

// The heroine's side sets the facing. The 80-wide wave starts at the boss's right edge, 230, or 80
// left of x 200, on the twenty-sixth frame of a 90-frame state.
TEST_F(Stage3Boss, SlashBesideTheBossOnTheSideItFaces) {
  for (bool right : {false, true}) {
    SCOPED_TRACE(right);
    LoadBossArena(kScene, EnemyKind::Dralune, right ? 300 : 32);
    Boss().x = 200;
    Enter(2);
    Step(25);
    EXPECT_TRUE(Shots().empty());
    Step();
    const auto shots = Shots();
    ASSERT_EQ(shots.size(), 1u);
    const ShotRecord& s = shots[0];
    EXPECT_EQ(s.kind, static_cast<int>(ShotKind::SlashWave));
    EXPECT_EQ(s.x, right ? 230 : 120);
    EXPECT_EQ(s.y, 132);
    EXPECT_EQ(s.width, 80);
    EXPECT_EQ(s.height, 60);
    EXPECT_EQ(s.damage, 2);
    EXPECT_EQ(CountSound(sound::kImpact), 1);
    EXPECT_EQ(CountSound(sound::kBlast), 1);
    EXPECT_EQ(Boss().x, 200) << "it stands";
    EXPECT_EQ(StepUntilStateChanges(), 90 - 26);
  }
}

TEST_F(Stage3Boss, CoinRingFourInAFightThreeInABossRush) {
  const struct {
    int rush, k;
    ShotKind kind;
    std::vector<double> degrees;
  } cases[] = {
      {0, 0, ShotKind::SpiralCoinCcw, {0, 90, 180, 270}},
      {0, 1, ShotKind::SpiralCoinCw, {0, 90, 180, 270}},
      {1, 0, ShotKind::SpiralCoinCcw, {0, 120, 240}},
      {1, 1, ShotKind::SpiralCoinCw, {0, 120, 240}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "rush " << c.rush << ", k " << c.k);
    LoadBossArena(kScene, EnemyKind::Dralune);
    bossRushMode = c.rush;
    // Entering at timer 30 makes this step the volley. The seeded draw k chooses the spin, and
    // each coin starts 3 up and left of the boss centre (287, 172), with vx and vy holding that
    // centre.
    Enter(3, 30);
    SeedForDraws({{1, c.k}});
    Step();
    const auto shots = Shots();
    ASSERT_EQ(shots.size(), c.degrees.size());
    for (std::size_t i = 0; i < shots.size(); ++i) {
      const ShotRecord& s = shots[i];
      EXPECT_EQ(s.kind, static_cast<int>(c.kind));
      EXPECT_EQ(s.angle, c.degrees[i]);
      EXPECT_EQ(s.x, 287 - 3);
      EXPECT_EQ(s.y, 172 - 3);
      EXPECT_EQ(s.vx, 287) << "the spiral's centre";
      EXPECT_EQ(s.vy, 172);
      EXPECT_EQ(s.radius, 0);
      EXPECT_EQ(s.damage, 1);
    }
    EXPECT_EQ(CountSound(sound::kOmen), 1);
  }
}

// The combo opens with the same eased 76-pixel dash, to x 196. Take-off then aims from the boss
// centre 211 at her centre 40 over 40 frames, (40 − 211) / 40 sideways, with vy −8.
TEST_F(Stage3Boss, ComboJumpComesDownNearHerAndSlashesOnLanding) {
  Enter(5);
  EXPECT_EQ(StepUntilStateChanges(), 20);
  EXPECT_NEAR(Boss().x, 196, 1e-9);
  ClearSoundLog();
  Step();
  EXPECT_EQ(Boss().vy, -8);
  EXPECT_NEAR(Boss().vx, (40 - 211) / 40.0, 1e-9);
  EXPECT_EQ(Boss().y, 152) << "no move at take-off";
  // Adds the take-off step; the flight takes 40 to 42 frames and leaves the boss on the floor at y
  // 152 in state 7, with one landing thud.
  const int frames = 1 + StepUntilStateChanges();
  EXPECT_GE(frames, 40);
  EXPECT_LE(frames, 42);
  EXPECT_EQ(Boss().state, 7);
  EXPECT_EQ(Boss().y, 152);
  EXPECT_EQ(Boss().vy, 0);
  EXPECT_EQ(CountSound(sound::kLand), 1);
  EXPECT_NEAR(EnemyCentreX(Boss()), 40, 10);
  const double x = Boss().x;
  Step();
  const auto shots = Shots();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].kind, static_cast<int>(ShotKind::SlashWave));
  EXPECT_EQ(shots[0].x, x - 80) << "on the side it jumped to";
  EXPECT_EQ(shots[0].damage, 2);
  // The slash state lasts 70 frames, one of them already stepped.
  EXPECT_EQ(StepUntilStateChanges(), 69);

  // A jump with no sideways speed counts as right.
  LoadBossArena(kScene, EnemyKind::Dralune);
  Enter(7);
  Boss().vx = 0;
  Step();
  ASSERT_EQ(Shots().size(), 1u);
  // x 272 + 30 is the boss's right edge, so zero speed gives the right-hand wave.
  EXPECT_EQ(Shots()[0].x, 272 + 30);
}

// The heroine is left of the boss, so it backs away to the right. It does not move on the first
// frame, then moves 6 easing by 0.05 a frame; the 19 moves sum to 104.5 and leave vx at 5.05.
TEST_F(Stage3Boss, BackStepLeavesTheRoomAndTheTeleportClampsItBack) {
  LoadBossArena(kScene, EnemyKind::Dralune);
  Boss().x = 250;
  PutHeroineCentreAt(60);
  Enter(8);
  EXPECT_EQ(StepUntilStateChanges(), 20);
  EXPECT_NEAR(Boss().x, 250 + 104.5, 1e-9) << "through the right wall";
  EXPECT_NEAR(Boss().vx, 5.05, 1e-9);
  EXPECT_EQ(Boss().state, 10);
  EXPECT_EQ(StepUntilStateChanges(), 10);
  EXPECT_EQ(Boss().x, 0) << "60 left of her centre would be -15";
  EXPECT_EQ(StepUntilStateChanges(), 20);
  EXPECT_NEAR(Boss().x, 59, 1e-9) << "glides back toward her";
  EXPECT_EQ(Boss().state, 0);

  // The teleport target, her centre plus or minus 60 less 15, is clamped to 0..290: a centre of 76
  // gives 1, a centre of 300 gives 345 and so 290, and a boss left of her centre 100 lands at 100
  // + 45 = 145.
  const struct {
    double bossX, herCentre, x;
  } clamps[] = {{200, 10, 0},    {200, 70, 0},    {200, 76, 1}, {100, 300, 290},
                {100, 260, 290}, {250, 200, 125}, {0, 100, 145}};
  for (const auto& c : clamps) {
    LoadBossArena(kScene, EnemyKind::Dralune);
    Boss().x = c.bossX;
    PutHeroineCentreAt(c.herCentre);
    Enter(10, 9);
    Step();
    EXPECT_EQ(Boss().x, c.x) << "boss " << c.bossX << ", her centre " << c.herCentre;
  }
}

// Outside play the idle never counts up, and the boss turns right only once her centre reaches its
// right edge at 302. The animation keeps running over 150 steps, a whole number of its 25-frame
// cycles.
TEST_F(Stage3Boss, OutsidePlayItIdlesFacingHerAndAnimatesOn) {
  SetPhase(StagePhase::BossEntrance);
  for (double centre : {40.0, 290.0, 200.0, 302.0, 301.0}) {
    PutHeroineCentreAt(centre);
    Step(30);
    EXPECT_EQ(Boss().state, 0);
    EXPECT_EQ(Boss().stateTimer, 0);
    EXPECT_EQ(Boss().vx, centre >= 302 ? 1 : -1) << centre;
  }
  EXPECT_EQ(Boss().animTimer, 150 % 25);
}

TEST_F(Stage3Boss, AttacksRunToTheirEndOutsidePlay) {
  // A state already entered still runs its full length while the stage is Dying.
  SetPhase(StagePhase::Dying);
  Enter(2);
  EXPECT_EQ(StepUntilStateChanges(), 90);
  Enter(8);
  EXPECT_EQ(StepUntilStateChanges(), 20);
}

// The world runs no enemy update while time stands, so both late bosses freeze mid-attack.
TEST(LateBosses, FrozenWhileTimeStands) {
  const struct {
    SceneId scene;
    EnemyKind kind;
    int state, stateTimer;
  } cases[] = {{SceneId::Stage3Boss, EnemyKind::Dralune, 1, 5}, {SceneId::FinalBoss, EnemyKind::Pyrrin, 6, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EnemyRecord& boss = LoadBossArena(static_cast<int>(c.scene), c.kind, 32);
    EnterBossState(c.state, c.stateTimer);
    boss.vx = -5;  // mid-dash
    player.timeStopActive = 1;
    player.timeGauge = 9000;
    const EnemyRecord before = boss;
    StepWorld(kNoKey, 10);
    EXPECT_EQ(boss.x, before.x);
    EXPECT_EQ(boss.stateTimer, before.stateTimer);
    EXPECT_EQ(boss.animTimer, before.animTimer);
    player.timeStopActive = 0;
    // Once time runs again, the timer resumes from where it froze and the boss moves left again.
    StepWorld(kNoKey, 3);
    EXPECT_EQ(boss.stateTimer, before.stateTimer + 3);
    EXPECT_LT(boss.x, before.x);
  }
}

}  // namespace
