// The enemy table: records as built, the four spawn lists, the boss rooms, born-dead enemies
// behind a restart and the dispatch of the behaviours.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "simulation/effects.h"
#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"
#include "simulation/enemy_update.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "simulation/stage_setup.h"
#include "state/run_values.h"
#include "tests/support/world_harness.h"

namespace {

using namespace testing_support;
using world::enemies;
using world::player;

void EnterScene(SceneId id, int cp, int rows, int columns) {
  SetScene(id);
  checkpoint = cp;
  mapRows = rows;
  mapColumns = columns;
  ResetStage();
}

// Per stage, how many of each kind its list places: the kind table's columns, typed apart from
// the lists, so a slip in either shows.
TEST(EnemyTable, EachStageListPlacesTheKindTablesCounts) {
  const struct {
    SceneId scene;
    int rows, columns;
    int total;
    std::array<int, kEnemyKindCount> perKind;
  } stages[] = {
      {SceneId::Stage1, 50, 300, 65, {27, 8, 10, 3, 5, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {SceneId::Stage2, 20, 436, 77, {13, 4, 2, 4, 0, 6, 0, 19, 16, 0, 12, 1, 0, 0, 0, 0, 0, 0}},
      {SceneId::Stage3, 30, 410, 90, {0, 7, 5, 6, 0, 5, 0, 25, 21, 0, 0, 7, 11, 3, 0, 0, 0, 0}},
      {SceneId::Stage4, 100, 300, 83, {4, 12, 7, 4, 1, 6, 0, 14, 10, 0, 2, 2, 6, 2, 0, 11, 2, 0}},
  };
  for (const auto& s : stages) {
    SCOPED_TRACE(static_cast<int>(s.scene));
    ResetWorld();
    EnterScene(s.scene, 0, s.rows, s.columns);
    ASSERT_EQ(enemyCount, s.total);
    std::array<int, kEnemyKindCount> counted{};
    for (int i = 0; i < enemyCount; ++i) {
      ASSERT_GE(enemies[i].kind, 0);
      ASSERT_LT(enemies[i].kind, kEnemyKindCount);
      ++counted[enemies[i].kind];
      EXPECT_EQ(enemies[i].dead, 0) << "slot " << i << ": nothing lies left of the start";
      EXPECT_EQ(enemies[i].active, 0);
    }
    EXPECT_EQ(counted, s.perKind);
  }
}

TEST(EnemyTable, SlotsHoldTheirListEntriesInOrder) {
  ResetWorld();
  EnterScene(SceneId::Stage1, 0, 50, 300);
  // Slot 0 is a flower in cell (15, 43); slots 9 and 27 share cell (65, 45).
  EXPECT_EQ(enemies[0].kind, static_cast<int>(EnemyKind::Flower));
  EXPECT_DOUBLE_EQ(enemies[0].x, 240);
  EXPECT_DOUBLE_EQ(enemies[0].y, 704 - 40);
  EXPECT_EQ(enemies[9].kind, static_cast<int>(EnemyKind::WalkingFairy));
  EXPECT_EQ(enemies[27].kind, static_cast<int>(EnemyKind::Flower));
  EXPECT_DOUBLE_EQ(enemies[9].x, enemies[27].x);
  EXPECT_DOUBLE_EQ(enemies[9].y, enemies[27].y);
  EXPECT_EQ(enemies[64].kind, static_cast<int>(EnemyKind::BucketEnemy));
  EXPECT_DOUBLE_EQ(enemies[64].x, 220 * 16);
  EXPECT_DOUBLE_EQ(enemies[64].y, 5 * 16 - 30);

  ResetWorld();
  EnterScene(SceneId::Stage2, 0, 20, 436);
  EXPECT_EQ(enemies[68].kind, static_cast<int>(EnemyKind::Windmill));
  EXPECT_EQ(enemies[72].kind, static_cast<int>(EnemyKind::Fuzzball));
  EXPECT_DOUBLE_EQ(enemies[68].x, 380 * 16);
  EXPECT_DOUBLE_EQ(enemies[72].x, 380 * 16);
  EXPECT_EQ(enemies[47].kind, static_cast<int>(EnemyKind::DashingFairy));
  EXPECT_DOUBLE_EQ(enemies[47].x, 392 * 16);

  ResetWorld();
  EnterScene(SceneId::Stage4, 0, 100, 300);
  EXPECT_EQ(enemies[82].kind, static_cast<int>(EnemyKind::BigFairy));
  EXPECT_DOUBLE_EQ(enemies[82].x, 285 * 16);
  EXPECT_DOUBLE_EQ(enemies[82].y, 13 * 16 - 40);
}

TEST(EnemyTable, BuiltRecordsBySizeHitPointsAndStartingSpeed) {
  const struct {
    EnemyKind kind;
    int width, height, hp;
    double vx;
  } kinds[] = {
      {EnemyKind::Fuzzball, 20, 20, 10, 0},        {EnemyKind::FlyingFairy, 25, 40, 20, 0},
      {EnemyKind::WalkingFairy, 25, 40, 30, -1.0}, {EnemyKind::BigFairy, 25, 40, 40, 0},
      {EnemyKind::BucketEnemy, 20, 30, 30, 0},     {EnemyKind::Flower, 30, 40, 20, 0},
      {EnemyKind::Hoarel, 40, 60, 500, 0},         {EnemyKind::Windmill, 20, 20, 10, 0},
      {EnemyKind::Fuzzball2, 20, 20, 10, 0},       {EnemyKind::Vesko, 30, 50, 450, 0},
      {EnemyKind::Windmill2, 20, 20, 10, 0},       {EnemyKind::DashingFairy, 30, 40, 40, 0},
      {EnemyKind::Flower2, 30, 40, 20, 0},         {EnemyKind::BigFairy2, 25, 40, 40, 0},
      {EnemyKind::Dralune, 30, 40, 500, 0},        {EnemyKind::Bird, 20, 20, 20, 0},
      {EnemyKind::Star, 20, 20, 100, -1.5},        {EnemyKind::Pyrrin, 30, 40, 600, 0},
  };
  ResetWorld();
  player.x = 0;
  for (const auto& k : kinds) {
    SCOPED_TRACE(static_cast<int>(k.kind));
    const EnemyRecord e = BuildEnemyRecord(k.kind, 3, 7);
    EXPECT_EQ(e.kind, static_cast<int>(k.kind));
    EXPECT_EQ(e.width, k.width);
    EXPECT_EQ(e.height, k.height);
    EXPECT_EQ(e.hp, k.hp);
    EXPECT_EQ(e.hpMax, k.hp);
    EXPECT_DOUBLE_EQ(e.vx, k.vx);
    EXPECT_DOUBLE_EQ(e.vy, 0);
    EXPECT_DOUBLE_EQ(e.x, 48);
    EXPECT_DOUBLE_EQ(e.y + e.height, 128);  // feet on the cell's bottom edge
    EXPECT_EQ(e.active | e.dead | e.hurt | e.state | e.stateTimer | e.animTimer | e.hurtTimer, 0);
  }
  EXPECT_EQ(BuildEnemyRecord(static_cast<EnemyKind>(18), 3, 7).kind, -1);
  EXPECT_EQ(BuildEnemyRecord(EnemyKind::NoEnemy, 3, 7).kind, -1);
}

TEST(EnemyTable, EnemyLeftOfTheHeroineIsBornDeadOneLevelWithHerLives) {
  ResetWorld();
  player.x = 48;
  EXPECT_EQ(BuildEnemyRecord(EnemyKind::Fuzzball, 3, 7).dead, 0);
  player.x = 48.5;
  EXPECT_EQ(BuildEnemyRecord(EnemyKind::Fuzzball, 3, 7).dead, 1);
}

// At a checkpoint restart everything behind her start is already passed: never activated, never
// seen. The counts come from the lists and the restart positions.
TEST(EnemyTable, CheckpointRestartBuildsThePassedEnemiesDead) {
  const struct {
    SceneId scene;
    int cp, rows, columns, total, dead;
  } cases[] = {
      {SceneId::Stage1, 1, 50, 300, 65, 27},  {SceneId::Stage2, 1, 20, 436, 77, 41},
      {SceneId::Stage3, 1, 30, 410, 90, 37},  {SceneId::Stage4, 1, 100, 300, 83, 45},
      {SceneId::Stage4, 2, 100, 300, 83, 82},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.scene) << " checkpoint " << c.cp);
    ResetWorld();
    EnterScene(c.scene, c.cp, c.rows, c.columns);
    ASSERT_EQ(enemyCount, c.total);
    int dead = 0;
    for (int i = 0; i < enemyCount; ++i) {
      EXPECT_EQ(enemies[i].dead, enemies[i].x < player.x ? 1 : 0) << i;
      dead += enemies[i].dead;
    }
    EXPECT_EQ(dead, c.dead);
  }
}

TEST(EnemyTable, BossRoomsHoldTheirBossInSlotZero) {
  const struct {
    SceneId scene;
    EnemyKind boss;
    double y;
  } rooms[] = {
      {SceneId::Stage1Boss, EnemyKind::Hoarel, 132},
      {SceneId::Stage2Boss, EnemyKind::Vesko, 142},
      {SceneId::Stage3Boss, EnemyKind::Dralune, 152},
      {SceneId::FinalBoss, EnemyKind::Pyrrin, 152},
  };
  for (const auto& r : rooms) {
    ResetWorld();
    EnterScene(r.scene, 0, 15, 20);
    ASSERT_EQ(enemyCount, 1);
    EXPECT_EQ(enemies[0].kind, static_cast<int>(r.boss));
    EXPECT_DOUBLE_EQ(enemies[0].x, 272);
    EXPECT_DOUBLE_EQ(enemies[0].y, r.y);
    EXPECT_EQ(enemies[0].dead, 0);  // she enters at x 32
    EXPECT_EQ(enemies[1].kind, -1);
  }
}

// Every other scene leaves the table empty, and the table is cleared as it is refilled: a slot
// past the new count keeps its old position but no kind, no activity and no state.
TEST(EnemyTable, OtherScenesLeaveTheTableEmptyAndClearedSlotsKeepOnlyTheirOldFields) {
  for (SceneId id : {SceneId::Title, SceneId::Restart, SceneId::ClearResult}) {
    ResetWorld();
    EnterScene(SceneId::Stage1, 0, 50, 300);
    enemies[70].x = 777;
    enemies[70].active = 1;
    enemies[70].state = 3;
    enemies[70].kind = 5;
    SetScene(id);
    SetUpStageEnemies();
    EXPECT_EQ(enemyCount, 0);
    for (const EnemyRecord& e : enemies) {
      EXPECT_EQ(e.kind, -1);
      EXPECT_EQ(e.active, 0);
      EXPECT_EQ(e.state, 0);
    }
    EXPECT_DOUBLE_EQ(enemies[70].x, 777);
  }
}

// Only active, living enemies below the count act. A windmill is a handy probe: it drifts every
// frame it runs.
TEST(EnemyTable, UpdateRunsOnlyActiveLivingEnemies) {
  ResetWorld();
  LoadFixtureMap({std::string(60, ' ')});
  PlaceHeroine(10, 0);
  const int flags[5][2] = {{1, 0}, {1, 1}, {0, 0}, {1, 0}, {1, 0}};  // active, dead
  for (int i = 0; i < 5; ++i) {
    enemies[i] = BuildEnemyRecord(EnemyKind::Windmill, 30, 0);
    enemies[i].active = flags[i][0];
    enemies[i].dead = flags[i][1];
  }
  enemies[3].kind = static_cast<int>(EnemyKind::NoEnemy);
  enemyCount = 4;  // slot 4 is a leftover past the table's end
  UpdateEnemies();
  EXPECT_DOUBLE_EQ(enemies[0].x, 478);
  EXPECT_DOUBLE_EQ(enemies[1].x, 480);
  EXPECT_DOUBLE_EQ(enemies[2].x, 480);
  EXPECT_DOUBLE_EQ(enemies[3].x, 480);
  EXPECT_DOUBLE_EQ(enemies[4].x, 480);
  EXPECT_EQ(enemies[1].state, 0);
}

// A 40x15-tile room with a floor whose top is at y 224, the heroine standing on it with her centre
// at (308, 202), and one enemy of kind in slot 0, active, at (x, y).
EnemyRecord& OneEnemyOnTheFloor(EnemyKind kind, double x, double y) {
  ResetWorld();
  ResetEffects();
  std::vector<std::string> map(15, std::string(40, ' '));
  map[14] = std::string(40, '#');
  LoadFixtureMap(map);
  PlaceHeroineOnFloor(300, 224);
  enemyCount = 1;
  enemies[0] = BuildEnemyRecord(kind, 0, 0);
  enemies[0].x = x;
  enemies[0].y = y;
  enemies[0].dead = 0;
  enemies[0].active = 1;
  return enemies[0];
}

int ActiveEffects() {
  int n = 0;
  for (const EffectRecord& e : world::effects) n += e.active == 1;
  return n;
}

// Every kind runs its own behaviour when the table is updated: each row shows what the kind does
// in its first frames from one start, with the heroine standing still 100 pixels to its left
// (the bucket enemy hangs 50 pixels right of her and above her). A kind left out of the update,
// or sent to a sibling's behaviour, moves, fires or counts differently.
TEST(EnemyTable, UpdateRunsEachKindsOwnBehaviour) {
  using K = EnemyKind;
  using S = ShotKind;
  const struct Row {
    EnemyKind kind;
    double x, y;  // top-left; feet on the floor at 224 for the walkers
    int frames;
    double dx;  // moved since the start
    int state, stateTimer;
    std::vector<ShotKind> shots;
    int effects;
  } rows[] = {
      // Hangs 59 frames, aims in frame 60, flies 2 px in frame 61.
      {K::Fuzzball, 398, 192, 61, -2, 1, 61, {}, 0},
      // Aims and already steers in frame 60: two steps of 2.5, the second turned a little.
      {K::Fuzzball2, 398, 192, 61, -5, 1, 61, {}, 0},
      // Swoops toward her side from frame 61 at 4 px a frame.
      {K::Bird, 398, 192, 61, -4, 1, 61, {}, 0},
      {K::FlyingFairy, 396, 182, 61, 0, 1, 61, {S::AimedPellet}, 0},
      // Orb in frame 30, its act ends at 60 with no rest and starts again in frame 61.
      {K::BigFairy, 396, 182, 61, 0, 1, 1, {S::HorizontalOrb}, 0},
      // Charge haze in the trigger frame, the wave 60 frames later.
      {K::BigFairy2, 396, 182, 61, 0, 1, 61, {S::WaveBlast}, 1},
      {K::Flower, 393, 182, 61, 0, 1, 61, {S::LobbedSeed}, 0},
      {K::Flower2, 393, 182, 61, 0, 1, 61, {S::BurstSeed}, 0},
      // 60 frames at 2 px, then the hang; it has not fired yet.
      {K::Windmill, 398, 192, 61, -120, 2, 2, {}, 0},
      // 40 frames at 1.5 px, two pellets at 49, the next drift from frame 60.
      {K::Windmill2, 398, 192, 61, -63, 1, 2, {S::RadialPellet, S::RadialPellet}, 0},
      {K::WalkingFairy, 398, 184, 61, -61, 0, 0, {}, 0},
      // Turned toward her at 1 px a frame (its record's 1.5 is never used).
      {K::Star, 398, 204, 61, -61, 1, 0, {}, 0},
      // Let go at once and still falling.
      {K::BucketEnemy, 348, 100, 10, 0, 1, 10, {}, 0},
      // Wakes within 160, turns toward her, dashes at 3 px until it is within 100 (frame 20).
      {K::DashingFairy, 443, 184, 20, -54, 2, 0, {}, 0},
      // The bosses count their first idle frames in play.
      {K::Hoarel, 500, 164, 5, 0, 0, 5, {}, 0},
      {K::Vesko, 500, 174, 5, 0, 0, 5, {}, 0},
      {K::Dralune, 500, 184, 5, 0, 0, 5, {}, 0},
      {K::Pyrrin, 500, 184, 5, 0, 0, 5, {}, 0},
  };
  std::array<bool, kEnemyKindCount> seen{};
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.kind));
    seen[static_cast<int>(r.kind)] = true;
    OneEnemyOnTheFloor(r.kind, r.x, r.y);
    for (int f = 0; f < r.frames; ++f) UpdateEnemies();
    EXPECT_NEAR(enemies[0].x - r.x, r.dx, 0.01);
    EXPECT_EQ(enemies[0].state, r.state);
    EXPECT_EQ(enemies[0].stateTimer, r.stateTimer);
    std::vector<ShotKind> shots;
    for (const ShotRecord& s : enemyShots)
      if (s.active == 1) shots.push_back(static_cast<ShotKind>(s.kind));
    EXPECT_EQ(shots, r.shots);
    EXPECT_EQ(ActiveEffects(), r.effects);
  }
  for (int k = 0; k < kEnemyKindCount; ++k) EXPECT_TRUE(seen[k]) << "kind " << k << " has no row";
}

// The triggers at their bounds: a distance on the bound does not trigger, half a pixel inside
// does. The fuzzballs, fairies and flowers measure the centres' distance; the bird, the dashing
// fairy and the bucket enemy only the horizontal gap, however high they hang.
TEST(EnemyTable, TriggersHoldOnlyStrictlyInsideTheirRange) {
  using K = EnemyKind;
  const struct {
    EnemyKind kind;
    double cx, cy;  // the enemy's centre, from the heroine's (308, 202)
    int state;      // after one frame
  } cases[] = {
      {K::Fuzzball, 200, 0, 0},       {K::Fuzzball, 199.5, 0, 1},
      {K::Fuzzball, 120, -160, 0},    {K::Fuzzball, 119.5, -160, 1},
      {K::Fuzzball2, 300, 0, 0},      {K::Fuzzball2, 299.5, 0, 1},
      {K::BigFairy, 250, 0, 0},       {K::BigFairy, 249.5, 0, 1},
      {K::BigFairy2, 200, 0, 0},      {K::BigFairy2, 199.5, 0, 1},
      {K::Flower, -200, 0, 0},        {K::Flower, -199.5, 0, 1},
      {K::Flower2, 200, 0, 0},        {K::Flower2, 199.5, 0, 1},
      {K::Bird, 160, 0, 0},           {K::Bird, 159.5, 0, 1},
      {K::Bird, -159.5, -150, 1},     {K::DashingFairy, 160, 0, 0},
      {K::DashingFairy, 159.5, 0, 1}, {K::DashingFairy, -159.5, -150, 1},
      {K::BucketEnemy, 90, -100, 0},  {K::BucketEnemy, -89.5, -100, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " at " << c.cx << ", " << c.cy);
    const EnemyRecord built = BuildEnemyRecord(c.kind, 0, 0);
    EnemyRecord& e = OneEnemyOnTheFloor(c.kind, 308 + c.cx - built.width / 2, 202 + c.cy - built.height / 2);
    UpdateEnemies();
    EXPECT_EQ(e.state, c.state);
  }
}

// The counters the drawing animates by: each runs up to its last value and then starts at 0.
TEST(EnemyTable, AnimationCountersWrapAfterTheirLastValue) {
  using K = EnemyKind;
  const struct {
    EnemyKind kind;
    double x, y;
    int last;
  } cases[] = {
      {K::WalkingFairy, 398, 184, 39}, {K::Star, 398, 204, 39},       {K::BucketEnemy, 398, 194, 80},
      {K::Flower, 393, 184, 40},       {K::Flower2, 393, 184, 40},    {K::Windmill, 398, 150, 80},
      {K::Windmill2, 398, 150, 80},    {K::BigFairy2, 396, 184, 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EnemyRecord& e = OneEnemyOnTheFloor(c.kind, c.x, c.y);
    e.animTimer = c.last - 1;
    UpdateEnemies();
    EXPECT_EQ(e.animTimer, c.last);
    UpdateEnemies();
    EXPECT_EQ(e.animTimer, 0);
  }
}

}  // namespace
