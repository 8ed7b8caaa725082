// The enemy sprites on synthetic pictures: which frame each kind shows and where, which way it
// faces, the hit flash, the death fade, the bucket enemy's afterimages and the drawing order.
// Every picture E n is a small image whose texel (u, v) is the colour (n + 1, u, v), so a pixel
// of the result tells which picture, which texel, and so where and which way round it was drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/core/picture.h"
#include "platform/draw.h"
#include "platform/headless/headless.h"
#include "rendering/enemy_look.h"
#include "rendering/enemy_sprites.h"
#include "simulation/enemies.h"
#include "simulation/player.h"
#include "state/asset_tables.h"
#include "state/camera.h"
#include "tests/support/world_harness.h"

namespace {

using world::enemies;
using world::player;

constexpr std::uint32_t kBackdrop = 0xFF000000;

std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return 0xFF000000u | r << 16 | g << 8 | b; }
unsigned Red(std::uint32_t c) { return c >> 16 & 255; }
unsigned Green(std::uint32_t c) { return c >> 8 & 255; }
unsigned Blue(std::uint32_t c) { return c & 255; }
std::uint32_t At(int x, int y) { return kitcore::Picture()[y * kPictureWidth + x]; }

// Where one picture landed: its top-left corner on screen and whether it was mirrored.
struct Placed {
  int left, top;
  bool mirrored;
};

class EnemySprites : public ::testing::Test {
 protected:
  void SetUp() override {
    std::copy(std::begin(enemyImages), std::end(enemyImages), saved_.begin());
    testing_support::ResetWorld();
    kitcore::ResetDrawState();
    for (int n = 0; n < static_cast<int>(std::size(enemyImages)); ++n) {
      // Wings are drawn behind the fairies' bodies: bigger, so both show.
      const bool wing = n == 1 || n == 2 || n == 10 || n == 11;
      MakePicture(n, wing ? 30 : 12, wing ? 30 : 10);
    }
    std::fill(kitcore::Picture(), kitcore::Picture() + kPictureWidth * kPictureHeight, kBackdrop);
    cameraX = 0;
    cameraY = 0;
    player.x = 1000;
    player.width = 16;
    player.height = 43;
  }
  void TearDown() override {
    std::copy(saved_.begin(), saved_.end(), std::begin(enemyImages));
    kitcore::ResetDrawState();
  }

  static void MakePicture(int n, int w, int h) {
    std::vector<std::uint32_t> texels(w * h);
    for (int v = 0; v < h; ++v)
      for (int u = 0; u < w; ++u) texels[v * w + u] = Rgb(static_cast<unsigned>(n + 1), u, v);
    enemyImages[n] = {kitcore::AddImageFromPixels(texels.data(), w, h), w, h};
  }

  static EnemyRecord& Put(int slot, EnemyKind kind, double x, double y) {
    enemies[slot] = BuildEnemyRecord(kind, 0, 0);
    enemies[slot].x = x;
    enemies[slot].y = y;
    enemies[slot].dead = 0;
    enemies[slot].active = 1;
    enemyCount = std::max(enemyCount, slot + 1);
    return enemies[slot];
  }

  // The pictures seen anywhere on screen.
  static std::set<int> Seen() {
    std::set<int> seen;
    for (int i = 0; i < kPictureWidth * kPictureHeight; ++i)
      if (kitcore::Picture()[i] != kBackdrop) seen.insert(static_cast<int>(Red(kitcore::Picture()[i])) - 1);
    return seen;
  }

  // Where picture n was drawn (upright only), read from its first visible texel that has a
  // neighbour of its own to the right.
  static std::optional<Placed> Find(int n) {
    for (int y = 0; y < kPictureHeight; ++y)
      for (int x = 0; x + 1 < kPictureWidth; ++x) {
        const std::uint32_t c = At(x, y), right = At(x + 1, y);
        if (Red(c) != static_cast<unsigned>(n + 1) || Red(right) != Red(c)) continue;
        const int u = static_cast<int>(Green(c));
        const int v = static_cast<int>(Blue(c));
        const bool mirrored = Green(right) < Green(c);
        const int w = enemyImages[n].width;
        return Placed{mirrored ? x - (w - 1 - u) : x - u, y - v, mirrored};
      }
    return std::nullopt;
  }

  static void ExpectPlaced(int n, int left, int top, bool mirrored) {
    const auto p = Find(n);
    ASSERT_TRUE(p.has_value()) << "picture " << n << " not drawn";
    EXPECT_EQ(p->left, left) << "picture " << n;
    EXPECT_EQ(p->top, top) << "picture " << n;
    EXPECT_EQ(p->mirrored, mirrored) << "picture " << n;
  }

  std::array<ImageRecord, std::size(enemyImages)> saved_{};
};

// A 20x20 bird at (200.7, 80.2) under the camera (100, 50), drawn top-aligned from a 24-wide
// picture: left 98, top 30.
TEST_F(EnemySprites, PlacementCentredTopAlignedAndTruncatedTowardZero) {
  MakePicture(80, 24, 20);
  cameraX = 100;
  cameraY = 50;
  Put(0, EnemyKind::Bird, 200.7, 80.2);
  DrawEnemies();
  ExpectPlaced(80, 98, 30, false);

  // Centred both ways: a 25x40 fairy with a 12x10 body at (88.5, 60.5): left trunc(88.5 + 12 - 6
  // - 100) = trunc(-5.5), truncated toward zero to -5, not -6.
  SetUp();
  cameraX = 100;
  cameraY = 50;
  player.x = 0;  // she is on its left: mirrored
  Put(0, EnemyKind::FlyingFairy, 88.5, 60.5);
  DrawEnemies();
  ExpectPlaced(3, -5, 25, true);

  // The dashing fairy stands 20 px above its box.
  SetUp();
  EnemyRecord& d = Put(0, EnemyKind::DashingFairy, 100.9, 100.5);
  d.state = 1;
  d.vx = 3;
  DrawEnemies();
  ExpectPlaced(58, 109, 80, false);
}

// Rotated pictures turn about the box centre: fuzzballs spin fast while charging, windmills
// while stopped; at angle 0 the picture starts at the centre minus half its size, rounded up.
TEST_F(EnemySprites, SpinnersChooseTheirSpinByState) {
  const struct {
    EnemyKind kind;
    int picture, state;
    bool upright;
  } cases[] = {
      {EnemyKind::Fuzzball, 0, 0, true},    {EnemyKind::Fuzzball, 0, 1, false},   {EnemyKind::Fuzzball2, 41, 2, true},
      {EnemyKind::Fuzzball2, 41, 1, false}, {EnemyKind::Windmill, 40, 1, true},   {EnemyKind::Windmill, 40, 2, false},
      {EnemyKind::Windmill2, 40, 1, true},  {EnemyKind::Windmill2, 40, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " state " << c.state);
    SetUp();
    EnemyRecord& e = Put(0, c.kind, 100, 100);
    e.state = c.state;
    e.stateTimer = 5;  // five fast steps: a quarter turn
    e.animTimer = 0;   // no slow steps
    DrawEnemies();
    ASSERT_TRUE(Seen().count(c.picture));
    if (c.upright) {
      ExpectPlaced(c.picture, 110 - 6, 110 - 5, false);
    } else {
      // Turned a quarter: along a screen row the texel's v changes, not its u.
      const std::uint32_t centre = At(110, 110), next = At(111, 110);
      EXPECT_EQ(Red(centre), static_cast<unsigned>(c.picture + 1));
      EXPECT_EQ(Green(centre), Green(next));
      EXPECT_NE(Blue(centre), Blue(next));
    }
  }
}

struct FrameCase {
  const char* what;
  EnemyKind kind;
  int state, stateTimer, animTimer, dead;
  double heroineX;  // the enemy stands at x 100
  double vx;
  std::set<int> pictures;
  bool mirrored;  // of the first picture listed
};

TEST_F(EnemySprites, FramesByKindStateAndTimers) {
  using K = EnemyKind;
  const FrameCase cases[] = {
      {"flying fairy charging", K::FlyingFairy, 1, 59, 0, 0, 500, 0, {1, 4}, false},
      {"flying fairy from its first pellet", K::FlyingFairy, 1, 60, 0, 0, 500, 0, {1, 5}, false},
      {"flying fairy at 139", K::FlyingFairy, 1, 139, 15, 0, 500, 0, {2, 5}, false},
      {"flying fairy standing in the rest of its act", K::FlyingFairy, 1, 140, 30, 0, 500, 0, {1, 6}, false},
      {"flying fairy dead in its act", K::FlyingFairy, 1, 10, 0, 1, 500, 0, {1, 3}, false},
      {"flying fairy level with her is mirrored", K::FlyingFairy, 0, 0, 0, 0, 100, 0, {1, 3}, true},
      {"walking fairy in the air", K::WalkingFairy, 1, 0, 30, 0, 0, 1, {2, 9}, false},
      {"walking fairy walking left", K::WalkingFairy, 0, 0, 20, 0, 0, -1, {1, 8}, true},
      {"walking fairy at vx 0", K::WalkingFairy, 0, 0, 0, 0, 0, 0, {1, 7}, true},
      {"big fairy facing right before 30", K::BigFairy, 1, 29, 0, 0, 500, 0, {10, 14}, false},
      {"big fairy facing right at 30", K::BigFairy, 1, 30, 0, 0, 500, 0, {10, 15}, false},
      {"big fairy facing left at 39", K::BigFairy, 1, 39, 0, 0, 0, 0, {10, 14}, true},
      {"big fairy facing left at 40", K::BigFairy, 1, 40, 15, 0, 0, 0, {11, 15}, true},
      {"big fairy standing", K::BigFairy, 0, 0, 30, 0, 500, 0, {10, 13}, false},
      {"second big fairy charging", K::BigFairy2, 1, 59, 0, 0, 0, 0, {10, 68}, true},
      {"second big fairy firing", K::BigFairy2, 1, 60, 0, 0, 500, 0, {10, 69}, false},
      {"second big fairy standing", K::BigFairy2, 2, 60, 40, 0, 500, 0, {10, 67}, false},
      {"second big fairy's other wing", K::BigFairy2, 0, 0, 15, 0, 500, 0, {11, 66}, false},
      {"flower aiming", K::Flower, 1, 30, 25, 0, 500, 0, {29}, false},
      {"flower lobbing", K::Flower, 1, 31, 0, 0, 500, 0, {30}, false},
      {"flower after its seed", K::Flower, 1, 60, 0, 0, 0, 0, {31}, true},
      {"dead flower keeps its shot frame", K::Flower, 1, 59, 0, 1, 500, 0, {30}, false},
      {"flower standing, last quarter", K::Flower, 0, 0, 35, 0, 500, 0, {28}, false},
      {"second flower standing", K::Flower2, 0, 0, 5, 0, 500, 0, {61}, false},
      {"second flower lobbing", K::Flower2, 1, 80, 0, 0, 500, 0, {65}, false},
      {"dashing fairy waiting, centres level", K::DashingFairy, 0, 0, 0, 0, 107, 5, {57}, true},
      {"dashing fairy waiting, her centre right", K::DashingFairy, 0, 0, 0, 0, 107.5, -5, {57}, false},
      {"dashing fairy landing keeps its dash's facing", K::DashingFairy, 3, 0, 0, 0, 500, -3, {60}, true},
      {"dashing fairy jumping", K::DashingFairy, 2, 0, 0, 0, 0, 3, {59}, false},
      {"dashing fairy in no state", K::DashingFairy, 7, 0, 0, 0, 0, 3, {}, false},
      {"bird hovering", K::Bird, 0, 0, 4, 0, 0, 0, {81}, false},
      {"bird flapping fast", K::Bird, 1, 59, 2, 0, 0, 0, {81}, false},
      {"bird swooping", K::Bird, 1, 60, 0, 0, 0, 0, {82}, false},
      {"star", K::Star, 1, 0, 3, 0, 0, -1, {83}, false},
      {"bucket hanging", K::BucketEnemy, 0, 0, 65, 0, 0, 0, {18}, false},
      {"bucket falling", K::BucketEnemy, 1, 3, 0, 0, 0, 0, {19}, false},
      {"bucket dead while falling", K::BucketEnemy, 1, 3, 45, 1, 0, 0, {16}, false},
      {"bucket standing up", K::BucketEnemy, 2, 12, 0, 0, 0, 0, {25}, false},
      {"bucket standing up, last", K::BucketEnemy, 2, 19, 0, 0, 0, 0, {26}, false},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    player.x = c.heroineX;
    EnemyRecord& e = Put(0, c.kind, 100, 100);
    e.state = c.state;
    e.stateTimer = c.stateTimer;
    e.animTimer = c.animTimer;
    e.dead = c.dead;
    e.vx = c.vx;
    DrawEnemies();
    EXPECT_EQ(Seen(), c.pictures);
    if (c.pictures.empty()) continue;
    // The body or the single frame decides the facing; both fairy layers share it.
    const int front = *c.pictures.rbegin();
    const auto p = Find(front);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->mirrored, c.mirrored);
    const auto back = Find(*c.pictures.begin());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->mirrored, c.mirrored);
  }
}

// Running: a 20-frame stride whose fourth step is the second picture mirrored.
TEST_F(EnemySprites, BucketRunsInAStrideOfFourSteps) {
  const struct {
    int stateTimer, picture;
    bool mirrored;
  } steps[] = {{0, 22, false}, {4, 22, false}, {5, 23, false}, {12, 24, false}, {15, 23, true}, {19, 23, true}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.stateTimer);
    SetUp();
    EnemyRecord& e = Put(0, EnemyKind::BucketEnemy, 100, 100);
    e.height = 46;
    e.state = 4;
    e.stateTimer = s.stateTimer;
    e.vx = 0;  // the afterimages lie under the frame itself
    DrawEnemies();
    EXPECT_EQ(Seen(), std::set<int>{s.picture});
    ExpectPlaced(s.picture, 100 + 10 - 6, 100 + 23 - 5, s.mirrored);
  }
}

TEST_F(EnemySprites, DeathFadeAlphaByHurtTimer) {
  const int expected[][2] = {{0, 255}, {1, 242}, {5, 191}, {10, 127}, {15, 63}, {19, 12}, {20, 0}, {25, -63}};
  for (const auto& e : expected) EXPECT_EQ(DeathFadeAlpha(e[0]), e[1]) << e[0];
}

// On a grey backdrop: plain draws copy the texel, the hit flash adds it, the death fade blends
// it, and a hurt and dead enemy only fades.
TEST_F(EnemySprites, HitFlashAndDeathFade) {
  const std::uint32_t grey = Rgb(50, 50, 50);
  const struct {
    const char* what;
    int hurt, dead, hurtTimer;
    int alphaOrMinus1;  // -1: additive at full strength; 256: opaque
  } cases[] = {
      {"plain", 0, 0, 0, 256},
      {"hurt flashes", 1, 0, 0, -1},
      {"dead at 1", 0, 1, 1, 242},
      {"hurt and dead fades", 1, 1, 5, 191},
      {"dead at 20 is unseen", 0, 1, 20, 0},
      {"dead at 30", 1, 1, 30, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    std::fill(kitcore::Picture(), kitcore::Picture() + kPictureWidth * kPictureHeight, grey);
    EnemyRecord& e = Put(0, EnemyKind::Star, 100, 100);  // E 83, 12x10, top-aligned at (104, 100)
    e.hurt = c.hurt;
    e.dead = c.dead;
    e.hurtTimer = c.hurtTimer;
    DrawEnemies();
    const std::uint32_t got = At(104 + 7, 100 + 3);  // texel (7, 3): colour (84, 7, 3)
    const unsigned texel[3] = {84, 7, 3};
    for (int ch = 0; ch < 3; ++ch) {
      const unsigned value = ch == 0 ? Red(got) : ch == 1 ? Green(got) : Blue(got);
      unsigned want;
      if (c.alphaOrMinus1 == 256)
        want = texel[ch];
      else if (c.alphaOrMinus1 < 0)
        want = std::min(255u, 50 + texel[ch]);
      else
        want = static_cast<unsigned>(std::lround((texel[ch] * c.alphaOrMinus1 + 50.0 * (255 - c.alphaOrMinus1)) / 255));
      EXPECT_EQ(value, want) << "channel " << ch;
    }
  }
}

// Every routine leaves the blend mode opaque: an untouched enemy drawn after a flashing one is
// drawn plain.
TEST_F(EnemySprites, NextEnemyStartsFromOpaque) {
  for (EnemyKind kind : {EnemyKind::Fuzzball, EnemyKind::FlyingFairy, EnemyKind::BucketEnemy, EnemyKind::Flower,
                         EnemyKind::DashingFairy, EnemyKind::Bird, EnemyKind::Windmill}) {
    SCOPED_TRACE(static_cast<int>(kind));
    SetUp();
    std::fill(kitcore::Picture(), kitcore::Picture() + kPictureWidth * kPictureHeight, Rgb(50, 50, 50));
    EnemyRecord& first = Put(0, kind, 20, 20);
    first.hurt = 1;
    first.dead = 1;
    first.hurtTimer = 10;
    Put(1, EnemyKind::Star, 200, 100);
    DrawEnemies();
    EXPECT_EQ(At(204 + 7, 103), Rgb(84, 7, 3));
  }
}

// The two copies trail the runner by one and two frames' worth of motion at alphas 128 and 64,
// and stay plain while the runner flashes.
TEST_F(EnemySprites, BucketAfterimagesTrailTheRunnerAndNeverFlash) {
  EnemyRecord& e = Put(0, EnemyKind::BucketEnemy, 100, 100);
  e.height = 46;
  e.state = 3;
  e.stateTimer = 0;  // E 22 (red 23), 12x10, centred at left 104, top 118
  e.vx = -2;         // running left: the copies lie to its right, at 106 (128) and 108 (64)
  e.hurt = 1;
  DrawEnemies();
  auto blend = [](double c, double d, int a) {
    return static_cast<unsigned>(std::lround((c * a + d * (255 - a)) / 255));
  };
  // x 119: the faint copy alone, its texel u 11.
  EXPECT_EQ(Red(At(119, 120)), blend(23, 0, 64));
  EXPECT_EQ(Green(At(119, 120)), blend(11, 0, 64));
  // x 117: the stronger copy's u 11 over the faint copy's u 9.
  EXPECT_EQ(Red(At(117, 120)), blend(23, blend(23, 0, 64), 128));
  EXPECT_EQ(Green(At(117, 120)), blend(11, blend(9, 0, 64), 128));
  // x 110: the runner's u 6 added onto both copies (u 4 over u 2).
  EXPECT_EQ(Red(At(110, 120)), blend(23, blend(23, 0, 64), 128) + 23);
  EXPECT_EQ(Green(At(110, 120)), blend(4, blend(2, 0, 64), 128) + 6);
  // Dead, it leaves no copies behind.
  SetUp();
  EnemyRecord& d = Put(0, EnemyKind::BucketEnemy, 100, 100);
  d.height = 46;
  d.state = 3;
  d.vx = -2;
  d.dead = 1;
  DrawEnemies();
  EXPECT_EQ(At(119, 120), kBackdrop);
  EXPECT_EQ(Red(At(110, 120)), 23u);  // faded at hurtTimer 0: alpha 255
}

// Each boss goes to its own drawing: the stage-3 boss's alone waits a refresh as it draws.
TEST_F(EnemySprites, BossesAreDrawnByTheirOwnRoutines) {
  const struct {
    EnemyKind kind;
    int waits;
  } bosses[] = {{EnemyKind::Hoarel, 0}, {EnemyKind::Vesko, 0}, {EnemyKind::Dralune, 1}, {EnemyKind::Pyrrin, 0}};
  for (const auto& b : bosses) {
    SCOPED_TRACE(static_cast<int>(b.kind));
    SetUp();
    Put(0, b.kind, 100, 100);
    const int before = headless::BlanksWaited();
    DrawEnemies();
    EXPECT_EQ(headless::BlanksWaited() - before, b.waits);
  }
}

// Slots draw in order, so a later one covers an earlier one; inactive ones draw nothing.
TEST_F(EnemySprites, DrawOrderFollowsTheSlotsAndSkipsThoseOutOfPlay) {
  Put(0, EnemyKind::Star, 100, 100);
  Put(1, EnemyKind::Star, 104, 100).animTimer = 4;  // E 84 over E 83's right part
  Put(2, EnemyKind::Bird, 150, 100).active = 0;
  enemies[3] = BuildEnemyRecord(EnemyKind::Bird, 0, 0);
  enemies[3].kind = static_cast<int>(EnemyKind::NoEnemy);
  enemies[3].active = 1;
  enemyCount = 4;
  DrawEnemies();
  EXPECT_EQ(Seen(), (std::set<int>{83, 84}));
  EXPECT_EQ(Red(At(110, 102)), 85u);
}

}  // namespace
