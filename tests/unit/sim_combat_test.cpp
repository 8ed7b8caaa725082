// Who hurts whom: melee and knife damage by kind, the hit's hit stop, wait, gauge and spark, the
// kill with its sounds and gems, contact and shot damage to the heroine, and the activation
// windows around the camera.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "simulation/combat.h"
#include "simulation/effects.h"
#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"
#include "simulation/items.h"
#include "simulation/player.h"
#include "state/asset_tables.h"
#include "state/camera.h"
#include "state/run_values.h"
#include "tests/support/world_harness.h"

namespace {

using namespace testing_support;
using world::enemies;
using world::player;

// A wide open room with a floor; the heroine at (100, 117), 16x43, the camera at the origin.
void OpenRoom() {
  ResetWorld();
  ResetItems();
  ResetEffects();
  std::vector<std::string> rows(10, std::string(40, ' '));
  rows[9] = std::string(40, '#');
  LoadFixtureMap(rows);
  PlaceHeroineOnFloor(100, 144 + 16);
  player.timeGauge = 0;
  cameraX = 0;
  cameraY = 0;
}

EnemyRecord& Put(int slot, EnemyKind kind, double x, double y) {
  enemies[slot] = BuildEnemyRecord(kind, 0, 0);
  enemies[slot].x = x;
  enemies[slot].y = y;
  enemies[slot].dead = 0;
  enemies[slot].active = 1;
  if (enemyCount <= slot) enemyCount = slot + 1;
  return enemies[slot];
}

// Her strike covers everything from 10 px right of her to 60 px beyond, at her full height.
void Swing() {
  player.hitBoxActive = 1;
  player.hitBoxLeft = 10;
  player.hitBoxRight = 70;
  player.hitBoxTop = 0;
  player.hitBoxBottom = 43;
}

void Throw(int slot, double x, double y) {
  ShotRecord& k = player.knives[slot];
  k.active = 1;
  k.x = x;
  k.y = y;
  k.width = 10;
  k.height = 4;
}

void Check(int slot) {
  currentEnemyIndex = slot;
  CheckPlayerHitsEnemy();
}

int CountItems(ItemKind kind, ItemMode mode) {
  int n = 0;
  for (const ItemRecord& i : world::items)
    n += i.active == 1 && i.kind == static_cast<int>(kind) && i.mode == static_cast<int>(mode);
  return n;
}
int CountItems() {
  int n = 0;
  for (const ItemRecord& i : world::items) n += i.active == 1;
  return n;
}
int CountEffects(EffectKind kind) {
  int n = 0;
  for (const EffectRecord& e : world::effects) n += e.active == 1 && e.kind == static_cast<int>(kind);
  return n;
}

struct HitCase {
  EnemyKind kind;
  bool timeStop, heroineHurt;
  int meleeDamage, knifeDamage;
};

TEST(Combat, DamageOfOneHitByKindTimeStopAndHeroineHurt) {
  using K = EnemyKind;
  // A kind to a row.
  // clang-format off
  const HitCase cases[] = {
      {K::Fuzzball, false, false, 10, 15}, {K::Fuzzball, true, false, 10, 15}, {K::Fuzzball, false, true, 10, 15},
      {K::Star, false, false, 0, 15},      {K::Star, true, false, 0, 15},
      {K::Hoarel, false, false, 10, 10},   {K::Hoarel, true, false, 5, 5},      {K::Hoarel, false, true, 5, 10},
      {K::Vesko, false, false, 10, 10},    {K::Vesko, true, false, 5, 5},       {K::Vesko, false, true, 5, 10},
      {K::Dralune, false, false, 10, 10},  {K::Dralune, true, false, 10, 5},    {K::Dralune, false, true, 10, 10},
      {K::Pyrrin, false, false, 10, 15},   {K::Pyrrin, true, false, 10, 15},    {K::Pyrrin, false, true, 10, 15},
  };
  // clang-format on
  for (const HitCase& c : cases) {
    for (bool knife : {false, true}) {
      SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << (knife ? " knife" : " melee")
                                      << (c.timeStop ? " time stop" : "") << (c.heroineHurt ? " hurt" : ""));
      OpenRoom();
      player.timeStopActive = c.timeStop;
      player.hurt = c.heroineHurt;
      EnemyRecord& e = Put(0, c.kind, 140, 120);
      e.hp = 1000;  // survives
      e.hurtTimer = 3;
      if (knife)
        Throw(0, 145, 130);
      else
        Swing();
      const bool star = c.kind == K::Star;
      const bool boss = c.kind == K::Hoarel || c.kind == K::Vesko || c.kind == K::Dralune || c.kind == K::Pyrrin;
      Check(0);

      EXPECT_EQ(1000 - e.hp, knife ? c.knifeDamage : c.meleeDamage);
      EXPECT_EQ(e.hurt, 1);
      EXPECT_EQ(e.hurtTimer, 0);
      EXPECT_EQ(hitStopFrames, 1);
      EXPECT_EQ(SoundLog(), std::vector<int>{!knife && star ? sound::kHard : sound::kAttack});
      // Only a strike waits at once and feeds the gauge, and not while time stands still.
      EXPECT_EQ(headless::BlanksWaited(), knife ? 0 : 1);
      EXPECT_EQ(player.timeGauge, !knife && !c.timeStop ? 200 : 0);
      EXPECT_EQ(CountEffects(EffectKind::SlashBurst), !knife && star ? 0 : 1);
      EXPECT_EQ(CountItems(ItemKind::SmallGem, ItemMode::FreeDrop), !knife && boss && !c.timeStop ? 2 : 0);
      EXPECT_EQ(player.knives[0].active, 0);
      EXPECT_EQ(e.dead, 0);
    }
  }
}

TEST(Combat, SparkSitsOnTheEnemysCentreOrTheKnifesCentre) {
  OpenRoom();
  EnemyRecord& e = Put(0, EnemyKind::Fuzzball, 140.7, 120.2);
  e.hp = 100;
  Swing();
  Check(0);
  ASSERT_EQ(world::effects[0].active, 1);
  EXPECT_EQ(world::effects[0].x, 150);
  EXPECT_EQ(world::effects[0].y, 130);

  OpenRoom();
  Put(0, EnemyKind::Fuzzball, 140, 120).hp = 100;
  Throw(0, 145.9, 130.5);
  Check(0);
  EXPECT_EQ(world::effects[0].x, 150);
  EXPECT_EQ(world::effects[0].y, 132);
}

// Edges that only touch are no hit, for the strike and for a knife.
TEST(Combat, StrikesAndKnivesNeedARealOverlap) {
  OpenRoom();
  EnemyRecord& e = Put(0, EnemyKind::Fuzzball, 170, 120);  // her box reaches x 170 exactly
  e.hp = 100;
  Swing();
  Check(0);
  EXPECT_EQ(e.hp, 100);
  e.x = 169.9;
  Check(0);
  EXPECT_EQ(e.hp, 90);

  OpenRoom();
  EnemyRecord& f = Put(0, EnemyKind::Fuzzball, 140, 120);
  f.hp = 100;
  Throw(0, 130, 130);  // ends at x 140
  Check(0);
  EXPECT_EQ(f.hp, 100);
  EXPECT_EQ(player.knives[0].active, 1);
}

TEST(Combat, StrikeAndKnifeTogetherCountOnceAndOnlyTheFirstKnifeHits) {
  OpenRoom();
  EnemyRecord& e = Put(0, EnemyKind::FlyingFairy, 140, 120);
  e.hp = 100;
  Swing();
  Throw(0, 145, 130);
  Check(0);
  EXPECT_EQ(e.hp, 90);
  EXPECT_EQ(player.knives[0].active, 1);  // flies on

  OpenRoom();
  EnemyRecord& f = Put(0, EnemyKind::FlyingFairy, 140, 120);
  f.hp = 100;
  Throw(0, 145, 130);
  Throw(1, 148, 130);
  Check(0);
  EXPECT_EQ(f.hp, 85);
  EXPECT_EQ(player.knives[0].active, 0);
  EXPECT_EQ(player.knives[1].active, 1);
  EXPECT_EQ(hitStopFrames, 1);
}

TEST(Combat, StrikePushesAWalkingFairyAlongHerDirection) {
  for (int dir : {0, 1}) {
    OpenRoom();
    player.moveDir = dir;
    Put(0, EnemyKind::WalkingFairy, 140, 120);
    Put(1, EnemyKind::Fuzzball, 140, 120).hp = 100;
    Swing();
    Check(0);
    Check(1);
    EXPECT_DOUBLE_EQ(enemies[0].x, dir == 0 ? 137 : 143);
    EXPECT_DOUBLE_EQ(enemies[1].x, 140);
  }
}

// The hurt flag shields the enemy for five frames; the world update clears it, also during a
// time stop, so a held strike lands every fifth frame.
TEST(Combat, HurtWindowLetsOneHitInEveryFiveFrames) {
  for (bool stopped : {false, true}) {
    OpenRoom();
    player.timeStopActive = stopped;
    EnemyRecord& e = Put(0, EnemyKind::Flower, 140, 120);
    e.hp = 1000;
    std::vector<int> hitFrames;
    for (int frame = 1; frame <= 12; ++frame) {
      Swing();
      const int before = e.hp;
      StepWorld();
      if (e.hp != before) hitFrames.push_back(frame);
      EXPECT_EQ(e.hurt, frame % 5 == 0 ? 0 : 1) << frame;
    }
    EXPECT_EQ(hitFrames, (std::vector<int>{1, 6, 11})) << stopped;
  }
}

struct Drops {
  int small, mid, big, large;
};

TEST(Combat, KillDropsTheKindsGemsByStrikeOrKnife) {
  using K = EnemyKind;
  const struct {
    K kind;
    Drops melee, knife;
  } table[] = {
      {K::Fuzzball, {5, 0, 0, 0}, {4, 0, 0, 0}},     {K::FlyingFairy, {5, 2, 0, 0}, {4, 1, 0, 0}},
      {K::WalkingFairy, {4, 0, 0, 0}, {3, 0, 0, 0}}, {K::BigFairy, {7, 3, 1, 0}, {6, 2, 1, 0}},
      {K::BucketEnemy, {6, 2, 0, 0}, {4, 1, 0, 0}},  {K::Flower, {5, 2, 0, 0}, {4, 1, 0, 0}},
      {K::Windmill, {5, 2, 0, 0}, {3, 1, 0, 0}},     {K::Fuzzball2, {5, 1, 0, 0}, {2, 1, 0, 0}},
      {K::Windmill2, {4, 1, 0, 0}, {2, 1, 0, 0}},    {K::DashingFairy, {3, 2, 2, 1}, {3, 1, 1, 0}},
      {K::Flower2, {3, 2, 1, 0}, {3, 1, 0, 0}},      {K::BigFairy2, {3, 2, 2, 1}, {3, 1, 1, 0}},
      {K::Bird, {0, 0, 0, 0}, {0, 0, 0, 0}},         {K::Star, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const auto& row : table)
    for (bool knife : {false, true})
      for (bool stopped : {false, true}) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(row.kind) << (knife ? " knife" : " melee")
                                        << (stopped ? " time stop" : ""));
        OpenRoom();
        player.timeStopActive = stopped;
        EnemyRecord& e = Put(0, row.kind, 140, 120);
        e.hp = knife ? 15 : 10;
        if (!knife && row.kind == K::Star) continue;  // a strike never kills a star
        if (knife)
          Throw(0, 145, 130);
        else
          Swing();
        Check(0);
        const Drops& d = knife ? row.knife : row.melee;
        const ItemMode mode = knife ? ItemMode::HomingDrop : ItemMode::FreeDrop;
        EXPECT_EQ(CountItems(ItemKind::SmallGem, mode), d.small);
        EXPECT_EQ(CountItems(ItemKind::MidGem, mode), d.mid);
        EXPECT_EQ(CountItems(ItemKind::BigGem, mode), d.big);
        EXPECT_EQ(CountItems(ItemKind::LargeGem, mode), d.large);
        EXPECT_EQ(CountItems(), d.small + d.mid + d.big + d.large);
        EXPECT_EQ(e.dead, 1);
        EXPECT_EQ(e.hurtTimer, 0);
        EXPECT_EQ(e.active, 1);  // drawn once more in this frame
        EXPECT_EQ(SoundLog().back(), sound::kKill);
        EXPECT_EQ(CountEffects(EffectKind::DeathRing), 1);
        // The kill's 300 is paid in time stop too; only the strike's 200 is withheld.
        EXPECT_EQ(player.timeGauge, 300 + (!knife && !stopped ? 200 : 0));
      }
}

TEST(Combat, GemsOfAKillFountainFromTheCentre) {
  OpenRoom();
  EnemyRecord& e = Put(0, EnemyKind::Fuzzball, 140.9, 120.6);
  e.hp = 10;
  Swing();
  Check(0);
  ASSERT_EQ(CountItems(), 5);
  for (const ItemRecord& i : world::items) {
    if (i.active != 1) continue;
    EXPECT_EQ(i.kind, static_cast<int>(ItemKind::SmallGem));
    EXPECT_DOUBLE_EQ(i.x, 150);  // trunc(x) + width/2
    EXPECT_DOUBLE_EQ(i.y, 130);
  }
  EXPECT_EQ(world::effects[1].kind, static_cast<int>(EffectKind::DeathRing));
  EXPECT_EQ(world::effects[1].x, 150);
  EXPECT_EQ(world::effects[1].y, 130);
}

TEST(Combat, BossKillsWaitAndEndInTheirFountainOrFlash) {
  for (EnemyKind boss : {EnemyKind::Hoarel, EnemyKind::Vesko, EnemyKind::Dralune}) {
    OpenRoom();
    EnemyRecord& e = Put(0, boss, 140, 100);
    e.hp = 10;
    Swing();
    Check(0);
    EXPECT_EQ(e.dead, 1);
    EXPECT_EQ(headless::BlanksWaited(), 1 + 20);
    EXPECT_EQ(SoundLog(), (std::vector<int>{sound::kAttack, sound::kBlast2, sound::kKill}));
    EXPECT_EQ(CountItems(ItemKind::SmallGem, ItemMode::FreeDrop), 2 + 20);
    EXPECT_EQ(CountItems(ItemKind::MidGem, ItemMode::FreeDrop), 15);
    EXPECT_EQ(CountItems(ItemKind::BigGem, ItemMode::FreeDrop), 10);
    EXPECT_EQ(CountItems(ItemKind::LargeGem, ItemMode::FreeDrop), 5);
    EXPECT_EQ(CountEffects(EffectKind::LongFlash), 0);
  }
  OpenRoom();
  EnemyRecord& p = Put(0, EnemyKind::Pyrrin, 140, 100);
  p.hp = 15;
  Throw(0, 145, 120);
  Check(0);
  EXPECT_EQ(p.dead, 1);
  EXPECT_EQ(headless::BlanksWaited(), 20);
  EXPECT_EQ(SoundLog(), (std::vector<int>{sound::kAttack, sound::kKill, sound::kBlast2}));
  EXPECT_EQ(CountItems(), 0);
  // After the knife's spark, the flash takes the next free slot and the ring the one after, both
  // on the boss's centre.
  EXPECT_EQ(CountEffects(EffectKind::LongFlash), 1);
  EXPECT_EQ(CountEffects(EffectKind::DeathRing), 1);
  EXPECT_EQ(world::effects[0].kind, static_cast<int>(EffectKind::SlashBurst));
  EXPECT_EQ(world::effects[1].kind, static_cast<int>(EffectKind::LongFlash));
  EXPECT_EQ(world::effects[2].kind, static_cast<int>(EffectKind::DeathRing));
  for (const EffectRecord& fx : {world::effects[1], world::effects[2]}) {
    EXPECT_EQ(fx.x, 155);
    EXPECT_EQ(fx.y, 120);
  }
}

// Contact comes before the strike in an enemy's checks of a frame: a boss that touches her in
// the frame of her strike meets a heroine already hurt, and the two bosses that take half damage
// then take 5.
TEST(Combat, ContactIsCheckedBeforeHerStrikeInTheSameFrame) {
  const struct {
    EnemyKind boss;
    bool touching;
    int damage;
  } cases[] = {
      {EnemyKind::Hoarel, true, 5},  {EnemyKind::Hoarel, false, 10}, {EnemyKind::Vesko, true, 5},
      {EnemyKind::Vesko, false, 10}, {EnemyKind::Dralune, true, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.boss) << (c.touching ? " touching" : " apart"));
    OpenRoom();
    EnemyRecord& boss = Put(0, c.boss, c.touching ? 110 : 140, 0);  // her right edge is at 116
    boss.y = 160 - boss.height;
    Swing();
    const int hp = boss.hp;
    StepWorld();
    EXPECT_EQ(player.hurt, c.touching ? 1 : 0);
    EXPECT_EQ(hp - boss.hp, c.damage);
  }
}

// A boss killed while time stands still still bursts into its whole fountain of 50 gems; only the
// two gems of a strike are withheld. The gems move on in the frozen world from the next frame.
TEST(Combat, BossKilledDuringATimeStopStillFountains) {
  for (EnemyKind boss : {EnemyKind::Hoarel, EnemyKind::Vesko, EnemyKind::Dralune})
    for (bool knife : {false, true}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(boss) << (knife ? " knife" : " strike"));
      OpenRoom();
      player.timeStopActive = 1;
      player.timeGauge = 9000;
      EnemyRecord& e = Put(0, boss, 140, 100);
      e.hp = 5;  // one half-damage hit in a time stop
      if (knife)
        Throw(0, 145, 120);
      else
        Swing();
      StepWorld();
      ASSERT_EQ(e.dead, 1);
      EXPECT_EQ(CountItems(ItemKind::SmallGem, ItemMode::FreeDrop), 20);
      EXPECT_EQ(CountItems(ItemKind::MidGem, ItemMode::FreeDrop), 15);
      EXPECT_EQ(CountItems(ItemKind::BigGem, ItemMode::FreeDrop), 10);
      EXPECT_EQ(CountItems(ItemKind::LargeGem, ItemMode::FreeDrop), 5);
      EXPECT_EQ(CountItems(), 50);
      const double y = world::items[0].y;
      StepWorld();
      EXPECT_EQ(player.timeStopActive, 1);
      EXPECT_NE(world::items[0].y, y);
    }
}

// Killed in a frame, seen in that frame's picture at hurtTimer 1, and out of play from the next
// frame on, also during a time stop; the ring goes on for its 20 frames.
TEST(Combat, KilledEnemyLeavesPlayAtTheNextFrame) {
  for (bool stopped : {false, true}) {
    OpenRoom();
    player.timeStopActive = stopped;
    EnemyRecord& e = Put(0, EnemyKind::Fuzzball, 140, 120);
    Swing();
    StepWorld();
    EXPECT_EQ(e.dead, 1);
    EXPECT_EQ(e.active, 1);
    EXPECT_EQ(e.hurtTimer, 1);
    StepWorld();
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(e.hurtTimer, 1);
    StepWorld(kNoKey, 30);
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(e.hurt, 1);  // never cleared on the dead
  }
}

TEST(Combat, ContactDamageByKindAndSide) {
  using K = EnemyKind;
  const struct {
    K kind;
    double x;  // her centre x is 108
    int state;
    int damage;
    int facing, moveDir;
  } cases[] = {
      {K::Fuzzball, 100, 0, 1, 1, 0},  // centre 110: on her right, knocked left
      {K::Fuzzball, 90, 0, 1, 0, 1},   // centre 100: on her left
      {K::Fuzzball, 98, 0, 1, 1, 0},   // level centres count as her right
      {K::Star, 100, 0, 8, 1, 0},     {K::Hoarel, 100, 0, 1, 1, 0},  {K::Pyrrin, 100, 0, 1, 1, 0},
      {K::Dralune, 80, 0, 2, 0, 1},  // centre 95: left of hers
      {K::Dralune, 93, 0, 1, 1, 0},  // centre 108: level
      {K::Dralune, 100, 0, 1, 1, 0},  {K::Dralune, 100, 6, 2, 1, 0}, {K::Dralune, 80, 6, 2, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " at " << c.x);
    OpenRoom();
    EnemyRecord& e = Put(0, c.kind, c.x, 120);
    e.state = c.state;
    currentEnemyIndex = 0;
    CheckEnemyTouchesPlayer();
    EXPECT_EQ(player.hp, 8 - c.damage);
    EXPECT_EQ(player.hurt, 1);
    EXPECT_EQ(player.controlLock, 1);
    EXPECT_EQ(player.facing, c.facing);
    EXPECT_EQ(player.moveDir, c.moveDir);
    EXPECT_EQ(player.timeGauge, 1000);
  }
}

TEST(Combat, NoContactDamageWhenSheIsHurtTheEnemyIsDeadOrTheBoxesPart) {
  const struct {
    const char* what;
    double x;
    bool hurt, dead;
    int hp;
  } cases[] = {
      {"touching edge counts", 116, false, false, 7},
      {"a pixel apart", 116.01, false, false, 8},
      {"already hurt", 105, true, false, 8},
      {"dead enemy", 105, false, true, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenRoom();
    player.hurt = c.hurt;
    EnemyRecord& e = Put(0, EnemyKind::Fuzzball, c.x, 120);
    e.dead = c.dead;
    currentEnemyIndex = 0;
    CheckEnemyTouchesPlayer();
    EXPECT_EQ(player.hp, c.hp);
  }
}

// Bodies hurt in every phase and in a time stop; shots only while playing.
TEST(Combat, ContactHurtsInEveryPhaseShotsOnlyWhilePlaying) {
  for (StagePhase phase : {StagePhase::Intro, StagePhase::Playing, StagePhase::Dying, StagePhase::Cleared}) {
    SCOPED_TRACE(static_cast<int>(phase));
    OpenRoom();
    player.timeStopActive = 1;
    SetPhase(phase);
    Put(0, EnemyKind::Flower, 105, 120);
    StepWorld();
    EXPECT_EQ(player.hp, 7);

    OpenRoom();
    SetPhase(phase);
    ShotRecord& s = enemyShots[0];
    s.active = 1;
    s.kind = static_cast<int>(ShotKind::HorizontalOrb);
    s.damage = 1;
    s.x = 105;
    s.y = 130;
    s.width = s.height = 12;
    CheckShotsHitPlayer();  // what the phase allows is the world update's choice
    EXPECT_EQ(player.hp, 7);
    player.hp = 8;
    player.hurt = 0;
    player.controlLock = 0;
    StepWorld();
    EXPECT_EQ(player.hp == 8, phase != StagePhase::Playing);
  }
}

TEST(Combat, OneShotHitsAPassAndOnlyTheMissileIsUsedUp) {
  OpenRoom();
  auto shot = [](int i, ShotKind kind, double x, int damage) {
    ShotRecord& s = enemyShots[i];
    s.active = 1;
    s.kind = static_cast<int>(kind);
    s.damage = damage;
    s.x = x;
    s.y = 130;
    s.width = s.height = 6;
  };
  shot(3, ShotKind::AimedPellet, 95, 2);  // centre 98: her left
  shot(7, ShotKind::HomingMissile, 110, 3);
  CheckShotsHitPlayer();
  EXPECT_EQ(player.hp, 6);
  EXPECT_EQ(player.facing, 0);
  EXPECT_EQ(player.moveDir, 1);
  EXPECT_EQ(player.timeGauge, 1000);
  EXPECT_EQ(enemyShots[3].active, 1);  // flies on
  EXPECT_EQ(enemyShots[7].active, 1);  // missed: she was already hurt

  player.hurt = 0;
  enemyShots[3].active = 0;
  CheckShotsHitPlayer();
  EXPECT_EQ(player.hp, 3);
  EXPECT_EQ(enemyShots[7].active, 0);
  EXPECT_EQ(player.facing, 1);
  EXPECT_EQ(player.moveDir, 0);

  player.hurt = 0;
  shot(0, ShotKind::AimedPellet, 105, 1);  // centre 108: level, so her right
  CheckShotsHitPlayer();
  EXPECT_EQ(player.hp, 2);
  EXPECT_EQ(player.facing, 1);
  shot(1, ShotKind::AimedPellet, 116, 1);  // touching her right edge
  player.hurt = 0;
  enemyShots[0].active = 0;
  CheckShotsHitPlayer();
  EXPECT_EQ(player.hp, 1);
}

TEST(Activation, WakeAndKeepWindowsAroundTheCamera) {
  const struct {
    const char* what;
    double dx, dy;  // from the camera
    int wasActive;
    int active;
  } cases[] = {
      {"on screen", 100, 100, 0, 1},
      {"just inside the wake window's right", 335.9, 0, 0, 1},
      {"at the wake window's right edge", 336, 0, 0, 0},
      {"at its left edge", -48, 0, 0, 0},
      {"inside its left", -47.5, 0, 0, 1},
      {"at its top edge", 0, -16, 0, 0},
      {"at its bottom edge", 0, 256, 0, 0},
      {"inside its bottom", 0, 255.5, 0, 1},
      {"kept while active", 479, 0, 1, 1},
      {"kept up to the keep window's left", -319, 399, 1, 1},
      {"let go at the keep window's right edge", 480, 0, 1, 0},
      {"let go at its left edge", -320, 0, 1, 0},
      {"let go at its top edge", 0, -160, 1, 0},
      {"let go at its bottom edge", 0, 400, 1, 0},
      {"not woken by the keep window", 400, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenRoom();
    cameraX = 1000;
    cameraY = 500;
    EnemyRecord& e = Put(0, EnemyKind::Fuzzball, 1000 + c.dx, 500 + c.dy);
    e.active = c.wasActive;
    UpdateEnemyActivation();
    EXPECT_EQ(e.active, c.active);
  }
}

TEST(Activation, DeadNeverPlayAndTheStageThreeBossAlwaysDoes) {
  OpenRoom();
  EnemyRecord& dead = Put(0, EnemyKind::Fuzzball, 100, 100);
  dead.dead = 1;
  EnemyRecord& boss = Put(1, EnemyKind::Dralune, -5000, 9000);
  boss.active = 0;
  EnemyRecord& deadBoss = Put(2, EnemyKind::Dralune, 100, 100);
  deadBoss.dead = 1;
  UpdateEnemyActivation();
  EXPECT_EQ(dead.active, 0);
  EXPECT_EQ(boss.active, 1);
  EXPECT_EQ(deadBoss.active, 0);
}

// A sleeping enemy keeps its place and state, and goes on from them when the camera returns.
// Hit just before it went to sleep, it keeps its flash and the flash's timer too, and finishes
// the flash once it is back in play.
TEST(Activation, SleepingEnemyKeepsItsStateUntilTheCameraReturns) {
  OpenRoom();
  EnemyRecord& e = Put(0, EnemyKind::Windmill, 200, 50);
  e.active = 0;
  StepWorld(kNoKey, 10);
  EXPECT_DOUBLE_EQ(e.x, 180);
  EXPECT_EQ(e.stateTimer, 10);
  e.hurt = 1;
  e.hurtTimer = 2;
  cameraX = 600;  // the last picture moved on: out of the keep window
  StepWorld(kNoKey, 10);
  EXPECT_EQ(e.active, 0);
  EXPECT_DOUBLE_EQ(e.x, 180);
  EXPECT_EQ(e.stateTimer, 10);
  EXPECT_EQ(e.hurt, 1);
  EXPECT_EQ(e.hurtTimer, 2);
  cameraX = 0;
  StepWorld();
  EXPECT_EQ(e.active, 1);
  EXPECT_DOUBLE_EQ(e.x, 178);
  EXPECT_EQ(e.stateTimer, 11);
  EXPECT_EQ(e.hurtTimer, 3);
  EXPECT_EQ(e.hurt, 1);
  StepWorld(kNoKey, 2);
  EXPECT_EQ(e.hurtTimer, 5);
  EXPECT_EQ(e.hurt, 0);
}

}  // namespace
