// The stage-2 boss on the arena fixture: the attack cycle and its idle lengths, every jump landing
// back in the idle, the dive at the leap's top with its spikes, the sky rise and drop, the wall
// leap against a wall in the air and its recovery hop, the fan and three-way shots, the beam hop.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "simulation/boss_common.h"
#include "simulation/enemy_shots.h"
#include "simulation/player.h"
#include "simulation/stage2_boss.h"
#include "state/asset_tables.h"
#include "state/run_values.h"
#include "tests/support/boss_arena.h"
#include "tests/support/world_harness.h"

namespace {

using testing_support::CountSound;
using testing_support::PutHeroineCentreAt;
using S = Stage2BossState;

constexpr int kScene = 6;

EnemyRecord& Arena(unsigned seed = 1) { return testing_support::LoadBossArena(kScene, EnemyKind::Vesko, 32, seed); }

void Step(int frames = 1) {
  for (int i = 0; i < frames; ++i) UpdateStage2Boss(0);
}
S StateOf(const EnemyRecord& boss) { return static_cast<S>(boss.state); }
void Enter(EnemyRecord& boss, S state, int timer = 0) {
  boss.state = static_cast<int>(state);
  boss.stateTimer = timer;
}
// Steps while the boss stays in state; the number of frames taken (at most limit).
int RunWhile(const EnemyRecord& boss, S state, int limit = 1000) {
  int n = 0;
  while (StateOf(boss) == state && n < limit) Step(), ++n;
  return n;
}

std::vector<const ShotRecord*> Shots(ShotKind kind) {
  std::vector<const ShotRecord*> out;
  for (const ShotRecord& s : enemyShots)
    if (s.active == 1 && s.kind == static_cast<int>(kind)) out.push_back(&s);
  return out;
}

TEST(Stage2Boss, AttackCycleAndIdleLengthsOverALongFight) {
  for (unsigned seed : {1u, 2u, 3u}) {
    EnemyRecord& boss = Arena(seed);
    std::vector<S> attacks;
    std::vector<int> idleLengths;
    std::vector<int> picksBefore;  // bossLastPick as each idle began
    int idle = 0;
    int pickAtIdleStart = bossLastPick;
    for (int frame = 0; frame < 40000 && attacks.size() < 40; ++frame) {
      const S before = StateOf(boss);
      Step();
      if (before == S::Idle) ++idle;
      if (before == S::Idle && StateOf(boss) != S::Idle) {
        attacks.push_back(StateOf(boss));
        idleLengths.push_back(idle);
        picksBefore.push_back(pickAtIdleStart);
        idle = 0;
      }
      if (before != S::Idle && StateOf(boss) == S::Idle) pickAtIdleStart = bossLastPick;
    }
    ASSERT_EQ(attacks.size(), 40u) << "the boss stopped attacking";
    for (std::size_t n = 0; n < attacks.size(); ++n) {
      // Idle lasts 20 after the leap at her and at the fight's start, else 40 (39 counted after
      // the end frame, plus the frame that picks).
      EXPECT_EQ(idleLengths[n], picksBefore[n] == 0 ? 20 : 40) << "attack " << n;
      // Four random ones, then cycles of sky rise, beam hop, dive or wall leap, three random.
      const std::size_t place = n < 4 ? 3 : (n - 4) % 6;
      const S a = attacks[n];
      if (place == 0) {
        EXPECT_EQ(a, S::SkyRise) << n;
      } else if (place == 1) {
        EXPECT_EQ(a, S::BeamHop) << n;
      } else if (place == 2) {
        EXPECT_TRUE(a == S::DiveLeap || a == S::WallLeap) << n;
      } else {
        EXPECT_TRUE(a == S::Leap || a == S::DiveLeap || a == S::FanHop) << n;
      }
    }
    EXPECT_EQ(attacks[4], S::SkyRise);
    EXPECT_EQ(attacks[5], S::BeamHop);
    // After every attack the boss is back on the floor.
    EXPECT_EQ(boss.y + boss.height, 192);
  }
}

TEST(Stage2Boss, LeapAtHerLandsAndGoesBackToTheIdle) {
  EnemyRecord& boss = Arena();
  PutHeroineCentreAt(100);
  Enter(boss, S::Leap);
  Step();
  EXPECT_EQ(boss.vy, -8);
  EXPECT_DOUBLE_EQ(boss.vx, (100.0 - 287) / 40);
  const int frames = RunWhile(boss, S::Leap);
  EXPECT_LT(frames, 100);
  EXPECT_EQ(StateOf(boss), S::Idle);
  EXPECT_EQ(boss.y, 142);
  EXPECT_EQ(CountSound(sound::kLand), 1);
  EXPECT_EQ(CountSound(sound::kJump2), 1);
}

TEST(Stage2Boss, DiveLeapTurnsIntoADiveAtItsTopAndSpikesBothWays) {
  EnemyRecord& boss = Arena();
  Enter(boss, S::DiveLeap);
  const int rise = RunWhile(boss, S::DiveLeap);
  EXPECT_EQ(rise, 21);  // the take-off and 20 moves
  ASSERT_EQ(StateOf(boss), S::Dive);
  EXPECT_EQ(boss.vy, 0);
  const double top = boss.y;
  // Ten frames sinking from rest, then the dive at 8.
  Step(10);
  EXPECT_GT(boss.y, top);
  const double beforeDive = boss.y;
  Step();
  EXPECT_EQ(boss.y, beforeDive);
  EXPECT_EQ(boss.vy, 8);
  const double x = boss.x;
  RunWhile(boss, S::Dive);
  EXPECT_EQ(boss.x, x);
  EXPECT_EQ(StateOf(boss), S::Idle);
  EXPECT_EQ(boss.y, 142);
  const auto left = Shots(ShotKind::SpikeWaveLeft);
  const auto right = Shots(ShotKind::SpikeWaveRight);
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(right.size(), 1u);
  EXPECT_LT(left[0], right[0]);  // left first
  for (const ShotRecord* s : {left[0], right[0]}) {
    EXPECT_EQ(s->width, 9);
    EXPECT_EQ(s->angle, 1.0);
    EXPECT_EQ(s->damage, 1);
  }
  EXPECT_EQ(CountSound(sound::kImpact), 1);
  EXPECT_EQ(CountSound(sound::kBlast), 1);
}

TEST(Stage2Boss, SkyRiseStopsAboveTheRoomAndDropsOntoHer) {
  struct Case {
    double heroineX;
    int rush;
    double landX;
  };
  // Against the left wall the boss lands partly outside the room.
  const Case cases[] = {{100, 0, 93}, {2, 0, -5}, {100, 1, 93}};
  for (const Case& c : cases) {
    EnemyRecord& boss = Arena();
    bossRushMode = c.rush;
    world::player.x = c.heroineX;
    Enter(boss, S::SkyRise);
    RunWhile(boss, S::SkyRise);
    ASSERT_EQ(StateOf(boss), S::SkyDrop);
    EXPECT_EQ(boss.y, -38);
    EXPECT_EQ(boss.vy, 0);
    Step(60);
    EXPECT_EQ(boss.y, -38);  // waiting, unseen
    EXPECT_EQ(boss.vx, 60);
    Step();
    EXPECT_EQ(boss.x, c.landX);
    EXPECT_EQ(boss.y, 0);
    EXPECT_EQ(boss.vy, 10);
    Step();
    EXPECT_EQ(boss.y, 10);
    EXPECT_DOUBLE_EQ(boss.vy, 10.4);
    RunWhile(boss, S::SkyDrop);
    EXPECT_EQ(StateOf(boss), S::Idle);
    EXPECT_EQ(boss.y, 142);
    EXPECT_EQ(Shots(ShotKind::SpikeWaveLeft).size(), c.rush ? 1u : 0u);
    EXPECT_EQ(Shots(ShotKind::SpikeWaveRight).size(), c.rush ? 1u : 0u);
    if (c.rush) {
      EXPECT_EQ(Shots(ShotKind::SpikeWaveLeft)[0]->angle, 0.0);
    }
  }
}

TEST(Stage2Boss, WallLeapStopsAgainstTheWallInTheAirThenHopsBack) {
  struct Case {
    double bossX, heroineCentre;
    double wallX;
  };
  const Case cases[] = {{40, 20, 0}, {250, 300, 290}};
  for (const Case& c : cases) {
    EnemyRecord& boss = Arena();
    boss.x = c.bossX;
    PutHeroineCentreAt(c.heroineCentre);
    Enter(boss, S::WallLeap);
    Step();
    int frames = 0;
    while (boss.vx != 0 && frames < 100) Step(), ++frames;
    ASSERT_EQ(StateOf(boss), S::RecoveryHop);
    EXPECT_EQ(boss.x, c.wallX);
    EXPECT_LT(boss.y, 142);  // in the air
    EXPECT_DOUBLE_EQ(boss.vy, 0.35);
    EXPECT_EQ(CountSound(sound::kLand), 1);
    const double y = boss.y;
    Step(6);  // t 0 to 5: held still; the hop is set at 5
    EXPECT_EQ(boss.y, y);
    EXPECT_EQ(boss.x, c.wallX);
    EXPECT_EQ(boss.vy, -4);
    EXPECT_EQ(boss.vx, c.wallX == 0 ? 6 : -6);
    Step();
    EXPECT_EQ(boss.y, y - 4);
    RunWhile(boss, S::RecoveryHop);
    EXPECT_EQ(StateOf(boss), S::Idle);
    EXPECT_EQ(boss.y, 142);
    EXPECT_TRUE(Shots(ShotKind::DelayedBeam).empty());
  }
}

TEST(Stage2Boss, LevelCentresSendTheWallLeapAndTheFanHopLeft) {
  for (S state : {S::WallLeap, S::FanHop}) {
    EnemyRecord& boss = Arena();
    PutHeroineCentreAt(287);
    Enter(boss, state);
    Step();
    EXPECT_LT(boss.vx, 0) << static_cast<int>(state);
    PutHeroineCentreAt(287.5);
    Enter(boss, state);
    Step();
    EXPECT_GT(boss.vx, 0) << static_cast<int>(state);
  }
}

TEST(Stage2Boss, FanShotAtTheTopAndTheBossRushFollowUp) {
  for (int rush : {0, 1}) {
    EnemyRecord& boss = Arena();
    bossRushMode = rush;
    Enter(boss, S::FanHop);
    RunWhile(boss, S::FanHop);
    ASSERT_EQ(StateOf(boss), S::FanShot);
    const double y = boss.y;
    Step(6);
    EXPECT_EQ(boss.y, y);
    EXPECT_TRUE(Shots(ShotKind::BouncingPellet).empty());
    Step();  // t 6
    const auto pellets = Shots(ShotKind::BouncingPellet);
    ASSERT_EQ(pellets.size(), 2u);
    EXPECT_EQ(pellets[0]->angle, 0.5235987901687622);
    EXPECT_EQ(pellets[1]->angle, 2.6179940700531006);
    EXPECT_NEAR(pellets[0]->vx, 3.4641, 1e-4);
    EXPECT_NEAR(pellets[0]->vy, 2.0, 1e-6);
    EXPECT_NEAR(pellets[1]->vx, -3.4641, 1e-4);
    EXPECT_EQ(pellets[0]->x, boss.x + 15 - 3);
    EXPECT_EQ(pellets[0]->y, boss.y + 25 - 3);
    EXPECT_EQ(pellets[0]->width, 6);
    EXPECT_EQ(pellets[0]->height, 6);
    RunWhile(boss, S::FanShot);
    if (!rush) {
      EXPECT_EQ(StateOf(boss), S::Idle);
      continue;
    }
    // No idle between: the second leap, then three pellets down at its top.
    ASSERT_EQ(StateOf(boss), S::SecondLeap);
    RunWhile(boss, S::SecondLeap);
    ASSERT_EQ(StateOf(boss), S::ThreeWayShot);
    Step(6);
    EXPECT_TRUE(Shots(ShotKind::AngledPellet).empty());
    Step();
    EXPECT_EQ(Shots(ShotKind::AngledPellet).size(), 3u);
    RunWhile(boss, S::ThreeWayShot);
    EXPECT_EQ(StateOf(boss), S::Idle);
    EXPECT_EQ(boss.y, 142);
  }
}

TEST(Stage2Boss, BeamHopLeavesThreeBeamsAndHoldsStillAsItFires) {
  EnemyRecord& boss = Arena();
  Enter(boss, S::BeamHop);
  Step();
  EXPECT_EQ(boss.vx, -6);  // toward the middle
  Step(19);                // t 1 to 19 on the ground
  EXPECT_EQ(boss.y, 142);
  std::vector<int> beamFrames;
  for (int t = 20; t < 150 && StateOf(boss) == S::BeamHop; ++t) {
    const double x = boss.x, y = boss.y;
    const std::size_t before = Shots(ShotKind::DelayedBeam).size();
    Step();
    if (Shots(ShotKind::DelayedBeam).size() != before) {
      beamFrames.push_back(t);
      EXPECT_EQ(boss.x, x);
      EXPECT_EQ(boss.y, y);
    }
  }
  EXPECT_EQ(beamFrames, (std::vector<int>{28, 40, 53}));
  EXPECT_EQ(StateOf(boss), S::Idle);
  const auto beams = Shots(ShotKind::DelayedBeam);
  ASSERT_EQ(beams.size(), 3u);
  EXPECT_EQ(beams[0]->width, 15);
  EXPECT_EQ(beams[0]->height, 15);
}

TEST(Stage2Boss, BossRushRecoveryHopFiresBeamsAtTwentyThirtyForty) {
  EnemyRecord& boss = Arena();
  bossRushMode = 1;
  boss.y = 100;
  Enter(boss, S::RecoveryHop);
  Step(20);
  EXPECT_TRUE(Shots(ShotKind::DelayedBeam).empty());
  Step();
  EXPECT_EQ(Shots(ShotKind::DelayedBeam).size(), 1u);
  Step(20);
  EXPECT_EQ(Shots(ShotKind::DelayedBeam).size(), 3u);
}

TEST(Stage2Boss, IdleWaitsOutsidePlayButAnAttackRunsToItsEnd) {
  EnemyRecord& boss = Arena();
  SetPhase(StagePhase::BossEntrance);
  Step(300);
  EXPECT_EQ(StateOf(boss), S::Idle);
  Enter(boss, S::Leap);
  SetPhase(StagePhase::Dying);
  RunWhile(boss, S::Leap);
  EXPECT_EQ(StateOf(boss), S::Idle);
  Step(100);
  EXPECT_EQ(StateOf(boss), S::Idle);
}

// The boss writes its shots straight into free entries, which still hold whatever an earlier
// shot left there: every field a shot goes by must be written, and the rest left alone.
TEST(Stage2Boss, ShotsWrittenOverOldEntriesGetEveryFieldTheyUse) {
  const auto dirty = [] {
    for (ShotRecord& s : enemyShots) {
      s = ShotRecord{};
      s.kind = static_cast<int>(ShotKind::HomingMissile);
      s.width = s.height = 77;
      s.age = 55;
      s.damage = 9;
      s.x = s.y = 500;
      s.vx = 3;
      s.vy = 4;
      s.angle = 2.5;
      s.radius = 9;
    }
  };
  struct Field {
    ShotKind kind;
    double dx, dy;  // from the boss's centre
    int width;
    double vx, vy, angle;
  };
  // The boss's top-left corner as the shot was made.
  const auto expect = [](const ShotRecord& s, double bossX, double bossY, const Field& f) {
    EXPECT_EQ(s.kind, static_cast<int>(f.kind));
    EXPECT_EQ(s.active, 1);
    EXPECT_DOUBLE_EQ(s.x, bossX + 15 + f.dx);
    EXPECT_DOUBLE_EQ(s.y, bossY + 25 + f.dy);
    EXPECT_EQ(s.width, f.width);
    EXPECT_NEAR(s.vx, f.vx, 1e-12);
    EXPECT_NEAR(s.vy, f.vy, 1e-12);
    EXPECT_EQ(s.angle, f.angle);
    EXPECT_EQ(s.damage, 1);
    EXPECT_EQ(s.age, 0);
    EXPECT_EQ(s.radius, 9);  // no shot of this boss uses it
  };

  // A delayed beam, 15 by 15, at rest, angle 0: it fires 90 updates later.
  EnemyRecord& boss = Arena();
  dirty();
  Enter(boss, S::BeamHop, 28);
  Step();
  ASSERT_EQ(enemyShots[0].active, 1);
  expect(enemyShots[0], boss.x, boss.y, {ShotKind::DelayedBeam, 0, 0, 15, 0, 0, 0});
  EXPECT_EQ(enemyShots[0].height, 15);

  // The fan's two pellets, 6 by 6 around the centre.
  Arena();
  dirty();
  Enter(boss, S::FanShot, 6);
  Step();
  const double a0 = 0.5235987901687622, a1 = 2.6179940700531006;
  expect(enemyShots[0], boss.x, boss.y, {ShotKind::BouncingPellet, -3, -3, 6, 4 * std::cos(a0), 4 * std::sin(a0), a0});
  expect(enemyShots[1], boss.x, boss.y, {ShotKind::BouncingPellet, -3, -3, 6, 4 * std::cos(a1), 4 * std::sin(a1), a1});
  EXPECT_EQ(enemyShots[0].height, 6);

  // The spikes of a dive (wide) and of a boss-rush sky drop (close), left then right, 9 wide, at
  // rest, from the centre where the fall met the floor; their height is their own update's.
  for (int rush : {0, 1}) {
    SCOPED_TRACE(rush);
    Arena();
    bossRushMode = rush;
    boss.y = 130;
    boss.vy = 4;
    Enter(boss, rush ? S::SkyDrop : S::Dive, rush ? 70 : 11);
    dirty();
    double fallY = boss.y;
    for (int n = 0; n < 100 && enemyShots[0].active == 0; ++n) {
      fallY = boss.y;
      Step();
    }
    ASSERT_EQ(StateOf(boss), S::Idle);
    const double spacing = rush ? 0 : 1;
    expect(enemyShots[0], boss.x, fallY, {ShotKind::SpikeWaveLeft, 0, 0, 9, 0, 0, spacing});
    expect(enemyShots[1], boss.x, fallY, {ShotKind::SpikeWaveRight, 0, 0, 9, 0, 0, spacing});
  }
}

}  // namespace
