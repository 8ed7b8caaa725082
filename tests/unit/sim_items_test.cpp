// The item pool: fountains, the two drop motions, pickup, culling and the snap loops.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "platform/random.h"
#include "simulation/items.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "simulation/stage_setup.h"
#include "state/run_values.h"
#include "tests/support/world_harness.h"

namespace {

using namespace testing_support;
using world::items;
using world::player;

constexpr int kSmall = static_cast<int>(ItemKind::SmallGem);
constexpr int kMid = static_cast<int>(ItemKind::MidGem);
constexpr int kBig = static_cast<int>(ItemKind::BigGem);
constexpr int kLarge = static_cast<int>(ItemKind::LargeGem);
constexpr int kHeart1 = static_cast<int>(ItemKind::CheckpointHeart1);
constexpr int kHeart2 = static_cast<int>(ItemKind::CheckpointHeart2);
constexpr int kFree = static_cast<int>(ItemMode::FreeDrop);
constexpr int kHoming = static_cast<int>(ItemMode::HomingDrop);
constexpr int kPlaced = static_cast<int>(ItemMode::Placed);

// A 40x20-tile room: side walls, a floor on row 15 (y 240), open above it.
void Room() {
  ResetWorld();
  std::vector<std::string> rows(20, "#" + std::string(38, ' ') + "#");
  for (int r = 15; r < 20; ++r) rows[r] = std::string(40, '#');
  LoadFixtureMap(rows);
}

// The heroine standing on the room's floor, far to the right, out of the items' way.
void HeroineAt(double x) { PlaceHeroineOnFloor(x, 240); }

int ActiveCount() {
  int n = 0;
  for (const ItemRecord& it : items) n += it.active == 1;
  return n;
}

TEST(Items, FountainFansOverTheUpperHalfCircle) {
  Room();
  for (int n : {1, 2, 5}) {
    SCOPED_TRACE(n);
    ResetItems();
    SpawnItems(n, kSmall, kFree, 100, 50);
    ASSERT_EQ(ActiveCount(), n);
    for (int i = 1; i <= n; ++i) {
      const ItemRecord& it = items[i - 1];
      const double a = i * M_PI / (n + 1);
      EXPECT_DOUBLE_EQ(it.x, 100);
      EXPECT_DOUBLE_EQ(it.y, 50);
      EXPECT_EQ(it.age, 0);
      EXPECT_EQ(it.motion, static_cast<int>(ItemMotion::Bouncing));
      EXPECT_EQ(it.mode, kFree);
      EXPECT_NEAR(it.vx, 1.5 * std::cos(a), 1e-6);
      // The upward factor is r / 10 with r a whole number from 10 to 30.
      const double factor = -it.vy / std::sin(a);
      EXPECT_GE(factor, 1.0 - 1e-6);
      EXPECT_LE(factor, 3.0 + 1e-6);
      EXPECT_NEAR(factor * 10, std::round(factor * 10), 1e-4);
    }
    if (n == 1) {
      EXPECT_NEAR(items[0].vx, 0, 1e-6) << "a lone item goes straight up";
    }
    if (n > 1) {
      EXPECT_GT(items[0].vx, 0) << "the first item goes right";
      EXPECT_LT(items[n - 1].vx, 0) << "the last item goes left";
    }
  }
}

TEST(Items, SizesByKindAndNothingForABadCountOrKind) {
  Room();
  const int sizes[] = {9, 12, 12, 12, 36, 36};
  for (int kind = 0; kind < kItemKinds; ++kind) {
    ResetItems();
    SpawnItems(1, kind, kPlaced, 0, 0);
    EXPECT_EQ(items[0].width, sizes[kind]) << kind;
    EXPECT_EQ(items[0].height, sizes[kind]) << kind;
    EXPECT_EQ(items[0].kind, kind);
  }
  ResetItems();
  SpawnItems(0, kSmall, kFree, 0, 0);
  SpawnItems(-3, kSmall, kFree, 0, 0);
  SpawnItems(4, 6, kFree, 0, 0);
  SpawnItems(4, -1, kFree, 0, 0);
  EXPECT_EQ(ActiveCount(), 0);
}

TEST(Items, SpawnIntoAFullPoolDropsTheRestAndDrawsNoRandomNumber) {
  Room();
  for (int i = 0; i < kItemSlots; ++i) items[i].active = 1;
  items[17].active = 0;
  items[998].active = 0;
  SpawnItems(5, kBig, kHoming, 7, 9);
  EXPECT_EQ(ActiveCount(), kItemSlots);
  EXPECT_DOUBLE_EQ(items[17].x, 7);
  EXPECT_DOUBLE_EQ(items[998].x, 7);
  EXPECT_EQ(items[998].kind, kBig);

  // Nothing more fits: the records stay as they were and the generator is not touched.
  ItemRecord before = items[500];
  before.x = 12.5;
  items[500] = before;
  SeedRandom(77);
  SpawnItems(3, kSmall, kFree, 1, 1);
  const int next = RandomUpTo(1'000'000);
  SeedRandom(77);
  EXPECT_EQ(next, RandomUpTo(1'000'000));
  EXPECT_DOUBLE_EQ(items[500].x, 12.5);
  EXPECT_EQ(items[500].kind, before.kind);
}

TEST(Items, PickupByKindWithAndWithoutTimeStop) {
  struct Case {
    int kind;
    int points, gauge, hp;
    int sound;
  } cases[] = {
      {kSmall, 1, 150, 0, 7},   {kMid, 2, 200, 0, 9},   {kBig, 6, 400, 0, 10},
      {kLarge, 15, 600, 0, 10}, {kHeart1, 0, 0, 3, 10}, {kHeart2, 0, 0, 5, 10},
  };
  for (const Case& c : cases)
    for (int stopped : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << " time stop " << stopped);
      Room();
      HeroineAt(300);
      player.points = 10;
      player.timeGauge = 1000;
      player.hp = 8;
      player.timeStopActive = stopped;
      SpawnItems(1, c.kind, kPlaced, 305, 200);
      UpdateItems();
      EXPECT_EQ(items[0].active, 0);
      EXPECT_EQ(player.points, 10 + c.points);
      EXPECT_EQ(player.timeGauge, stopped ? 1000 : 1000 + c.gauge);
      // Life is not capped at pickup: the scene clamps it after the world update.
      EXPECT_EQ(player.hp, 8 + c.hp);
      EXPECT_EQ(CountSound(c.sound), 1);
    }
}

TEST(Items, PickupCountsTouchingEdges) {
  // Laid out by hand, so that each note stays beside its case.
  // clang-format off
  struct Case {
    double x, y;
    bool taken;
  } cases[] = {
      {300 + 16, 200, true},         // left edge on her right edge
      {300 + 16.01, 200, false},
      {300 - 9, 200, true},          // right edge on her left edge
      {300 - 9.01, 200, false},
      {300, 197 - 9, true},          // bottom on her top
      {300, 197 - 9.5, false},
      {300, 197 + 43, true},         // top on her bottom
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    Room();
    HeroineAt(300);
    SpawnItems(1, kSmall, kPlaced, 0, 0);
    items[0].x = c.x;
    items[0].y = c.y;
    UpdateItems();
    EXPECT_EQ(items[0].active == 0, c.taken);
  }
}

TEST(Items, CheckpointHeartsMoveTheRestartPoint) {
  struct Case {
    int before, kind, after;
  } cases[] = {
      {0, kHeart1, 1}, {1, kHeart1, 1}, {2, kHeart1, 2}, {0, kHeart2, 2}, {1, kHeart2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " kind " << c.kind);
    Room();
    HeroineAt(300);
    checkpoint = c.before;
    SpawnItems(1, c.kind, kPlaced, 300, 200);
    UpdateItems();
    EXPECT_EQ(checkpoint, c.after);
  }
  // A gem leaves it alone.
  Room();
  HeroineAt(300);
  checkpoint = 1;
  SpawnItems(1, kLarge, kPlaced, 300, 200);
  UpdateItems();
  EXPECT_EQ(checkpoint, 1);
}

TEST(Items, FreeDropBouncesAtHalfSpeedThenRestsOnTheFloor) {
  Room();
  HeroineAt(500);
  SpawnItems(1, kSmall, kFree, 200, 150);
  items[0].vx = 0;
  items[0].vy = 3;
  // It falls until the floor probe meets the floor, then turns back at half speed.
  int bounces = 0;
  for (int frame = 0; frame < 200; ++frame) {
    const double vyBefore = items[0].vy;
    UpdateItems();
    ASSERT_EQ(items[0].active, 1) << frame;
    if (items[0].vy < 0 && vyBefore + 0.1 > 0.5) {
      EXPECT_DOUBLE_EQ(items[0].vy, -0.5 * (vyBefore + 0.1)) << frame;
      ++bounces;
    }
  }
  EXPECT_GE(bounces, 1);
  // At rest: every frame it gains 0.1 of fall speed and loses it at the floor.
  const double restY = items[0].y;
  for (int frame = 0; frame < 50; ++frame) {
    UpdateItems();
    EXPECT_DOUBLE_EQ(items[0].y, restY);
    EXPECT_DOUBLE_EQ(items[0].vy, -0.0);
  }
  // The probe looks from its second-lowest row, so it rests one pixel into the floor.
  EXPECT_EQ(TruncToInt(restY + 7), 239);
}

TEST(Items, FreeDropTurnsAtWallsWithoutMoving) {
  Room();
  HeroineAt(300);
  // The wall probe looks from the centre column (17), which the left wall (x 0..15) is within a
  // pixel's look-ahead of.
  SpawnItems(1, kMid, kFree, 11, 100);
  items[0].vx = -1.0;
  items[0].vy = 0;
  UpdateItems();
  EXPECT_DOUBLE_EQ(items[0].vx, 1.0);
  EXPECT_DOUBLE_EQ(items[0].x, 11);
  UpdateItems();
  EXPECT_DOUBLE_EQ(items[0].x, 12);
  EXPECT_EQ(items[0].active, 1);
}

// The wall test looks along one pixel row: a free drop's lowest row, a homing drop's row just
// below it. Against a one-tile step (rows 96 to 111) the bottom row decides whether it turns.
TEST(Items, WallTestLooksAlongTheRowOfTheDropsMode) {
  const struct {
    int mode;
    int bottomRow;  // the item's lowest pixel row
    bool turns;
  } cases[] = {
      {kFree, 95, false},   {kFree, 96, true},   {kFree, 111, true},   {kFree, 112, false},
      {kHoming, 94, false}, {kHoming, 95, true}, {kHoming, 110, true}, {kHoming, 111, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " bottom row " << c.bottomRow);
    Room();
    std::vector<std::string> rows(20, "#" + std::string(38, ' ') + "#");
    for (int r = 15; r < 20; ++r) rows[r] = std::string(40, '#');
    rows[6][10] = '#';  // x 160 to 175
    LoadFixtureMap(rows);
    HeroineAt(500);
    // The probe from its centre column (158) reaches columns 159 and 160 at speed 1.
    SpawnItems(1, kSmall, c.mode, 154, c.bottomRow - 8);
    items[0].vx = 1;
    items[0].vy = 0;
    UpdateItems();
    EXPECT_EQ(items[0].vx < 0, c.turns);
    if (c.mode == kFree) {
      EXPECT_DOUBLE_EQ(items[0].x, c.turns ? 154 : 155);
    }
  }
}

TEST(Items, HomingDropBouncesFlippingItsDirectionThenFliesToHer) {
  Room();
  HeroineAt(400);
  SpawnItems(1, kSmall, kHoming, 150, 225);
  items[0].vx = 1.0;
  items[0].vy = 1.0;
  // Bouncing for its first 29 frames: a floor bounce sits it on the floor and turns both
  // components back at 0.9.
  bool bounced = false;
  for (int frame = 1; frame < 30; ++frame) {
    const double vx = items[0].vx;
    const double vy = items[0].vy + 0.1;
    UpdateItems();
    EXPECT_EQ(items[0].motion, static_cast<int>(ItemMotion::Bouncing)) << frame;
    if (items[0].vy < 0 && vy > 0) {
      bounced = true;
      EXPECT_DOUBLE_EQ(items[0].vy, -0.9 * vy);
      EXPECT_DOUBLE_EQ(items[0].vx, -0.9 * vx);
      EXPECT_LE(items[0].y + 9, 240.0);
      EXPECT_GE(items[0].y + 9, 238.0);
    }
  }
  EXPECT_TRUE(bounced);
  // Its 30th update homes, accelerating up to 8 pixels a frame, and ends in her hands.
  double topSpeed = 0;
  int frame = 30;
  for (; frame < 200 && items[0].active == 1; ++frame) {
    UpdateItems();
    if (frame == 30) {
      EXPECT_EQ(items[0].motion, static_cast<int>(ItemMotion::Homing));
    }
    if (items[0].active == 0) break;
    topSpeed = std::max(topSpeed, std::hypot(items[0].vx, items[0].vy));
  }
  EXPECT_EQ(items[0].active, 0);
  EXPECT_NEAR(topSpeed, 8.0, 1e-9);
  EXPECT_LT(frame, 100);
  EXPECT_EQ(player.points, 1);
}

TEST(Items, WhileSheIsDyingItemsMoveHomeAndCullButAreNotTaken) {
  Room();
  HeroineAt(300);
  SetPhase(StagePhase::Dying);
  SpawnItems(1, kSmall, kHoming, 250, 150);
  SpawnItems(1, kSmall, kPlaced, 300, 200);  // on her
  SpawnItems(1, kSmall, kPlaced, 650, 200);  // too far to the right
  UpdateItems();
  EXPECT_EQ(items[1].active, 1);
  EXPECT_EQ(items[2].active, 0);
  for (int frame = 0; frame < 300; ++frame) {
    UpdateItems();
    ASSERT_EQ(items[0].active, 1) << frame;
    ASSERT_TRUE(std::isfinite(items[0].x) && std::isfinite(items[0].y));
  }
  // It keeps flying through and around her.
  EXPECT_NEAR(std::hypot(items[0].vx, items[0].vy), 8.0, 1e-9);
  EXPECT_EQ(player.points, 0);
  EXPECT_TRUE(SoundLog().empty());
}

TEST(Items, HomingRightOnHerCentreStopsInsteadOfGoingNaN) {
  Room();
  HeroineAt(300);
  SetPhase(StagePhase::Dying);
  SpawnItems(1, kSmall, kHoming, 0, 0);
  ItemRecord& it = items[0];
  it.motion = static_cast<int>(ItemMotion::Homing);
  it.age = 40;
  it.x = player.x + 8 - 4;
  it.y = player.y + 21 - 4;
  it.vx = 8;
  it.vy = 0;
  UpdateItems();  // fast: the straight flight has no direction and stops
  EXPECT_DOUBLE_EQ(it.vx, 0);
  EXPECT_DOUBLE_EQ(it.vy, 0);
  it.vx = 1;
  UpdateItems();  // slow: there is no pull, so it keeps its velocity
  EXPECT_DOUBLE_EQ(it.vx, 1);
  EXPECT_DOUBLE_EQ(it.vy, 0);
  EXPECT_TRUE(std::isfinite(it.x));
}

TEST(Items, CullingBoundsAndLifetime) {
  struct Case {
    double dx, dy;  // from her top-left
    int kind;
    int age;
    bool kept;
  } cases[] = {
      {320, 0, kSmall, 0, true},      {320.01, 0, kSmall, 0, false},   {-320, 0, kSmall, 0, true},
      {-320.01, 0, kSmall, 0, false}, {0, 240, kSmall, 0, true},       {0, -240.01, kSmall, 0, false},
      {0, -197.01, kSmall, 0, false},                              // y < 0: above the map
      {0, 0, kSmall, 598, true},      {0, 0, kSmall, 599, false},  // aged to 600 in this update
      {5000, 0, kHeart1, 0, true},    {-5000, 3000, kHeart2, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy << " kind " << c.kind << " age " << c.age);
    Room();
    mapRows = 40;  // room below her for the 240-pixel bound
    HeroineAt(300);
    SetPhase(StagePhase::Dying);  // no pickup in the way
    SpawnItems(1, c.kind, kFree, 0, 0);
    items[0].x = player.x + c.dx;
    items[0].y = player.y + c.dy;
    items[0].vx = items[0].vy = 0;
    items[0].age = c.age;
    // A motion of neither kind keeps the drop where it is while it still ages.
    items[0].motion = 0;
    UpdateItems();
    EXPECT_EQ(items[0].active == 1, c.kept);
  }
  // Her 240-pixel bounds above and below, with her low in a tall map so that neither is the map's.
  const struct {
    double dy;
    bool kept;
  } vertical[] = {{-240, true}, {-240.01, false}, {240, true}, {240.01, false}};
  for (const auto& c : vertical) {
    SCOPED_TRACE(c.dy);
    Room();
    mapRows = 60;
    HeroineAt(300);
    player.y = 400;
    SetPhase(StagePhase::Dying);
    SpawnItems(1, kSmall, kFree, 300, 0);
    items[0].y = player.y + c.dy;
    items[0].vx = items[0].vy = 0;
    items[0].motion = 0;
    UpdateItems();
    EXPECT_EQ(items[0].active == 1, c.kept);
  }
  // Below the map's bottom edge.
  Room();
  HeroineAt(300);
  mapRows = 14;  // the map ends at y 224, above her feet
  SetPhase(StagePhase::Dying);
  SpawnItems(1, kSmall, kPlaced, 300, 225);
  UpdateItems();
  EXPECT_EQ(items[0].active, 0);
}

TEST(Items, PlacedItemsNeverMoveOrAge) {
  Room();
  HeroineAt(600);
  SpawnItems(1, kHeart1, kPlaced, 100, 60);
  items[0].vx = 5;
  items[0].vy = -7;
  StepWorld(kNoKey, 700);
  EXPECT_EQ(items[0].active, 1);
  EXPECT_DOUBLE_EQ(items[0].x, 100);
  EXPECT_DOUBLE_EQ(items[0].y, 60);
  EXPECT_EQ(items[0].age, 0);
}

TEST(Items, ItemsMoveWhileTimeIsStopped) {
  Room();
  HeroineAt(500);
  player.timeStopActive = 1;
  player.timeGauge = 9000;
  SpawnItems(1, kSmall, kFree, 200, 100);
  const double y = items[0].y;
  StepWorld(kNoKey, 3);
  EXPECT_EQ(items[0].age, 3);
  EXPECT_NE(items[0].y, y);
}

TEST(Items, SnapLoopsStopAtTheMapEdge) {
  // A ceiling tile (rows 48..63) and nothing below it. Rising fast just under it, the bounce
  // probe reaches the ceiling but the snap's shorter probe does not, so the snap walks down with
  // nothing to meet.
  ResetWorld();
  std::vector<std::string> rows(20, std::string(40, ' '));
  rows[3] = std::string(40, '#');
  LoadFixtureMap(rows);
  HeroineAt(300);
  SetPhase(StagePhase::Dying);
  SpawnItems(1, kSmall, kHoming, 100, 60);
  items[0].vx = 0;
  items[0].vy = -5.1;
  UpdateItems();
  EXPECT_EQ(TruncToInt(items[0].y + items[0].height - 1), GridHeight() - 1);
  EXPECT_GT(items[0].vy, 0);

  // At a standstill the probe looks down from the same place: again nothing to stop it.
  ResetItems();
  SpawnItems(1, kSmall, kHoming, 100, 100);
  items[0].vy = 0;
  PushItemDown(0);
  EXPECT_EQ(TruncToInt(items[0].y + items[0].height - 1), GridHeight() - 1);

  // Sideways off the map there is no wall to meet either.
  ResetItems();
  SpawnItems(1, kSmall, kHoming, 100, 100);
  items[0].vx = 1;
  PushItemSideways(0);
  EXPECT_LE(items[0].x + 4, GridWidth());
  items[0].x = -500;
  items[0].vx = -1;
  PushItemSideways(0);
  EXPECT_DOUBLE_EQ(items[0].x, -500);

  // Out-of-range slots touch nothing (the sanitizer build also sees no access outside the pool).
  std::vector<ItemRecord> before(std::begin(items), std::end(items));
  PushItemDown(-1);
  PushItemSideways(-1);
  PushItemDown(kItemSlots);
  PushItemSideways(kItemSlots);
  for (int i = 0; i < kItemSlots; ++i) {
    EXPECT_DOUBLE_EQ(items[i].x, before[i].x) << i;
    EXPECT_DOUBLE_EQ(items[i].y, before[i].y) << i;
  }
}

TEST(Items, StageSetUpPlacesTheHeartOfTheSceneAndCheckpoint) {
  struct Case {
    SceneId scene;
    int rows, columns, cp;
    int kind;  // -1: no heart
    int x, y;
  } cases[] = {
      {SceneId::Stage1, 50, 300, 0, kHeart1, 2512, 464},
      {SceneId::Stage1, 50, 300, 1, -1, 0, 0},
      {SceneId::Stage2, 20, 436, 0, kHeart1, 3392, 144},
      {SceneId::Stage2, 20, 436, 1, -1, 0, 0},
      {SceneId::Stage3, 30, 410, 0, kHeart1, 3072, 368},
      {SceneId::Stage3, 30, 410, 1, -1, 0, 0},
      {SceneId::Stage4, 100, 300, 0, kHeart1, 2832, 1440},
      {SceneId::Stage4, 100, 300, 1, kHeart2, 6160, 144},
      {SceneId::Stage4, 100, 300, 2, -1, 0, 0},
      {SceneId::Stage1Boss, 15, 20, 0, -1, 0, 0},
      {SceneId::FinalBoss, 15, 20, 2, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scene " << static_cast<int>(c.scene) << " checkpoint " << c.cp);
    ResetWorld();
    for (int i = 0; i < kItemSlots; i += 3) SpawnItems(1, kSmall, kFree, 1, 1);  // left from before
    SetScene(c.scene);
    checkpoint = c.cp;
    mapRows = c.rows;
    mapColumns = c.columns;
    ResetStage();
    ASSERT_EQ(ActiveCount(), c.kind < 0 ? 0 : 1);
    if (c.kind < 0) continue;
    EXPECT_EQ(items[0].kind, c.kind);
    EXPECT_EQ(items[0].mode, kPlaced);
    EXPECT_DOUBLE_EQ(items[0].x, c.x);
    EXPECT_DOUBLE_EQ(items[0].y, c.y);
    EXPECT_EQ(items[0].width, 36);
  }
}

}  // namespace
