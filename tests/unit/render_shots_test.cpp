// The enemy shots' sprites on synthetic one-colour images: placement, blend alphas by age, the
// glows and trails, and the slam's capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/core/picture.h"
#include "platform/draw.h"
#include "rendering/enemy_shot_sprites.h"
#include "simulation/enemy_shots.h"
#include "state/asset_tables.h"
#include "state/camera.h"
#include "tests/support/world_harness.h"

namespace {

std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return 0xFF000000u | r << 16 | g << 8 | b; }
std::uint32_t At(int x, int y) { return kitcore::Picture()[y * kPictureWidth + x]; }
unsigned Red(std::uint32_t p) { return p >> 16 & 0xFF; }
unsigned Green(std::uint32_t p) { return p >> 8 & 0xFF; }
unsigned Blue(std::uint32_t p) { return p & 0xFF; }

class ShotSprites : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetWorld();
    std::copy(std::begin(projectileImages), std::end(projectileImages), saved_.begin());
    for (ImageRecord& r : projectileImages) r = ImageRecord{-1, 0, 0};
    kitcore::ReleaseAllImages();
    kitcore::ResetDrawState();
    ResetEnemyShotSprites();
    Fill([](int, int) { return Rgb(0, 0, 0); });
    cameraX = 0;
    cameraY = 0;
  }
  void TearDown() override {
    kitcore::ReleaseAllImages();
    kitcore::ResetDrawState();
    ResetEnemyShotSprites();
    std::copy(saved_.begin(), saved_.end(), std::begin(projectileImages));
    cameraX = cameraY = 0;
  }
  template <typename F>
  static void Fill(F colourAt) {
    for (int y = 0; y < kPictureHeight; ++y)
      for (int x = 0; x < kPictureWidth; ++x) kitcore::Picture()[y * kPictureWidth + x] = colourAt(x, y);
  }
  // projectileImages[n] becomes a w x h image of one opaque colour.
  static void SolidImage(int n, int w, int h, std::uint32_t colour) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, colour);
    projectileImages[n] = ImageRecord{kitcore::AddImageFromPixels(pixels.data(), w, h), w, h};
  }
  // projectileImages[n] becomes a w x h image of one colour whose rows from clearFrom down are
  // wholly see-through (clearFrom 0: the whole image), so only an opaque draw shows them.
  static void PartlyClearImage(int n, int w, int h, std::uint32_t colour, int clearFrom) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, colour);
    for (int y = clearFrom; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels[y * w + x] &= 0x00FFFFFF;
    projectileImages[n] = ImageRecord{kitcore::AddImageFromPixels(pixels.data(), w, h), w, h};
  }
  static ShotRecord& Shot(int entry, ShotKind kind, double x, double y, int w, int h, int age) {
    ShotRecord& s = enemyShots[entry];
    s = ShotRecord{};
    s.kind = static_cast<int>(kind);
    s.active = 1;
    s.x = x;
    s.y = y;
    s.width = w;
    s.height = h;
    s.age = age;
    return s;
  }
  static void Redraw() {
    Fill([](int, int) { return Rgb(0, 0, 0); });
    DrawEnemyShots();
  }
  static bool Lit(int x, int y) { return (At(x, y) & 0xFFFFFF) != 0; }

 private:
  std::array<ImageRecord, 23> saved_{};
};

// A glow under a core, both fading over the last 20 updates; the camera moves them with the world.
TEST_F(ShotSprites, PelletsFadeOverTheirLastTwentyUpdates) {
  SolidImage(3, 8, 8, Rgb(255, 0, 0));
  SolidImage(2, 4, 4, Rgb(0, 255, 0));
  SolidImage(10, 4, 4, Rgb(0, 0, 255));
  cameraX = 100;
  cameraY = 50;
  struct Case {
    ShotKind kind;
    int age;
    unsigned glow, core;
  };
  const Case cases[] = {{ShotKind::AimedPellet, 1, 128, 220},   {ShotKind::AimedPellet, 219, 128, 220},
                        {ShotKind::AimedPellet, 220, 128, 220}, {ShotKind::AimedPellet, 230, 64, 110},
                        {ShotKind::AimedPellet, 239, 6, 11},    {ShotKind::RadialPellet, 239, 6, 11}};
  for (const Case& c : cases) {
    // Box (105, 57) 6x6: centre (8, 10) on screen; glow 4..11 x 6..13, core 6..9 x 8..11.
    Shot(0, c.kind, 105, 57, 6, 6, c.age);
    Redraw();
    const std::string what = "kind " + std::to_string(static_cast<int>(c.kind)) + " age " + std::to_string(c.age);
    EXPECT_EQ(At(4, 6), Rgb(c.glow, 0, 0)) << what;
    EXPECT_EQ(At(11, 13), Rgb(c.glow, 0, 0)) << what;
    EXPECT_FALSE(Lit(3, 6)) << what;
    EXPECT_FALSE(Lit(12, 13)) << what;
    const std::uint32_t core = At(6, 8);
    EXPECT_EQ(ShotIs(enemyShots[0], ShotKind::AimedPellet) ? Green(core) : Blue(core), c.core) << what;
    EXPECT_EQ(At(9, 11), core) << what;
    EXPECT_EQ(Red(At(10, 11)), c.glow) << what;
  }
}

// A kind placed by another image's size sits where that image would, whatever its own size: the
// radial pellet's core by the aimed pellet's, the seeds by the glow's.
TEST_F(ShotSprites, CoresAndSeedsArePlacedByTheSizeOfAnotherImage) {
  cameraX = 100;
  cameraY = 50;
  // The box (200, 150) 8x8 has its centre at (104, 104) on screen.
  SolidImage(3, 12, 12, Rgb(255, 0, 0));  // the pellets' glow: 98..109
  SolidImage(2, 8, 8, Rgb(0, 255, 0));    // the aimed core: 100..107
  SolidImage(10, 2, 2, Rgb(0, 0, 255));   // the radial core, placed as the aimed one: 100..101
  Shot(0, ShotKind::RadialPellet, 200, 150, 8, 8, 1);
  Redraw();
  EXPECT_EQ(Blue(At(100, 100)), 220u);
  EXPECT_EQ(Blue(At(101, 101)), 220u);
  EXPECT_EQ(Blue(At(102, 102)), 0u);
  EXPECT_EQ(Blue(At(103, 103)), 0u) << "not centred by its own size";
  EXPECT_EQ(Red(At(98, 98)), 128u);
  Shot(0, ShotKind::AimedPellet, 200, 150, 8, 8, 1);
  Redraw();
  EXPECT_EQ(Green(At(107, 107)), 220u);
  EXPECT_EQ(Green(At(108, 108)), 0u);

  // The seeds: a glow at alpha 220 and an opaque core over it, both where a 10x10 image 3 would
  // lie: from (99, 99).
  SolidImage(3, 10, 10, Rgb(255, 255, 255));
  SolidImage(6, 4, 4, Rgb(0, 255, 0));
  SolidImage(5, 2, 2, Rgb(255, 0, 0));
  for (ShotKind kind : {ShotKind::LobbedSeed, ShotKind::BurstSeed}) {
    SCOPED_TRACE(static_cast<int>(kind));
    Shot(0, kind, 200, 150, 8, 8, 30);
    Redraw();
    EXPECT_EQ(At(99, 99), Rgb(255, 0, 0));
    EXPECT_EQ(At(100, 100), Rgb(255, 0, 0));
    EXPECT_EQ(At(101, 101), Rgb(0, 220, 0));
    EXPECT_EQ(At(102, 102), Rgb(0, 220, 0));
    EXPECT_FALSE(Lit(103, 103));
    EXPECT_FALSE(Lit(98, 98));
  }
}

// Glows drawn additively and whole (their images' see-through pixels too), ring by ring: where
// several overlap their alphas add up.
TEST_F(ShotSprites, BeamGlowsAddUpRingByRing) {
  cameraX = 100;
  cameraY = 50;
  // The box (230, 150) 10x10: its centre (135, 105) on screen.
  const struct {
    ShotKind kind;
    int image, size;
    std::vector<std::pair<int, unsigned>> rings;  // distance from the centre, red there
  } cases[] = {
      // Three glows of the trail beam: scales 0.75, 1.5 and 2.25 of 40 pixels, alphas 64, 64, 32.
      {ShotKind::TrailBeam, 7, 40, {{0, 160}, {14, 160}, {15, 96}, {29, 96}, {30, 32}, {44, 32}, {45, 0}}},
      // The charge: scales 1.0 and 0.7 of 40 pixels at alpha 120 each.
      {ShotKind::DelayedBeam, 13, 40, {{0, 240}, {13, 240}, {14, 120}, {19, 120}, {20, 0}}},
  };
  // Each ring's last pixel right of and below the centre: a glow of n pixels reaches n / 2 - 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    for (ImageRecord& r : projectileImages) r = ImageRecord{-1, 0, 0};
    PartlyClearImage(c.image, c.size, c.size, Rgb(255, 255, 255), 0);
    Shot(0, c.kind, 230, 150, 10, 10, 3);
    Redraw();
    for (auto [d, red] : c.rings) {
      EXPECT_EQ(Red(At(135 + d, 105)), red) << "right " << d;
      EXPECT_EQ(Red(At(135, 105 + d)), red) << "down " << d;
    }
  }
}

// A beam segment fills the gap back to the segment before it: the same two glows at its centre
// and at a third and two thirds of its velocity back.
TEST_F(ShotSprites, BeamSegmentsGlowAtThreePointsBackAlongTheirFlight) {
  cameraX = 100;
  cameraY = 50;
  PartlyClearImage(13, 20, 20, Rgb(255, 255, 255), 0);  // 12 pixels at 0.6, 4 at 0.2
  ShotRecord& s = Shot(0, ShotKind::BeamSegment, 230, 150, 10, 10, 3);
  s.vx = 30;
  s.vy = -15;
  Redraw();
  // Below each point: both glows to 1, the wider to 5.
  for (auto [x, y] : {std::pair{135, 105}, {125, 110}, {115, 115}}) {
    EXPECT_EQ(Red(At(x, y)), 32u + 128u) << x << "," << y;
    EXPECT_EQ(Red(At(x, y + 1)), 32u + 128u) << x << "," << y;
    EXPECT_EQ(Red(At(x, y + 2)), 32u) << x << "," << y;
    EXPECT_EQ(Red(At(x, y + 5)), 32u) << x << "," << y;
    EXPECT_EQ(Red(At(x, y + 6)), 0u) << x << "," << y;
  }
  EXPECT_EQ(Red(At(143, 105)), 0u) << "nothing ahead";
}

// A comet: a faint glow under three copies of the shot, turned by its angle, each further back
// along its velocity and fainter. The copies keep their images' see-through pixels.
TEST_F(ShotSprites, CometsTrailFainterCopiesBackAlongTheirVelocity) {
  cameraX = 100;
  cameraY = 50;
  PartlyClearImage(13, 10, 10, Rgb(0, 0, 255), 0);  // the glow: 20 pixels at scale 2
  PartlyClearImage(11, 12, 4, Rgb(255, 0, 0), 2);   // the copy: its lower half see-through
  // Box (230, 150) 10x10: centre (135, 105).
  ShotRecord& flat = Shot(0, ShotKind::AngledPellet, 230, 150, 10, 10, 3);
  flat.vx = 5;
  flat.vy = 2;
  Redraw();
  EXPECT_EQ(Red(At(135 - 3, 105 - 2)), 210u) << "the shot";
  EXPECT_EQ(Red(At(135, 105 + 1)), 0u) << "its see-through half";
  EXPECT_EQ(Blue(At(135, 105 + 1)), 32u) << "the glow under it";
  EXPECT_EQ(Blue(At(135 + 9, 105 + 9)), 32u);
  EXPECT_EQ(Blue(At(135 + 11, 105)), 0u);
  EXPECT_EQ(Red(At(135 - 10, 105 - 4 - 1)), 140u) << "two frames back";
  EXPECT_EQ(Red(At(135 - 20, 105 - 8 - 1)), 70u) << "four frames back";
  EXPECT_EQ(Blue(At(135 - 20, 105 - 8 - 1)), 0u) << "beyond the glow";

  // Falling and turned a quarter clockwise: the copies stand upright, their opaque half to the
  // right of the line of flight.
  ShotRecord& down = Shot(0, ShotKind::BouncingPellet, 230, 150, 10, 10, 3);
  down.vy = 5;
  down.angle = 1.5707963267948966;
  Redraw();
  EXPECT_EQ(Red(At(136, 110)), 210u);
  EXPECT_EQ(Red(At(133, 110)), 0u);
  EXPECT_EQ(Red(At(140, 103)), 0u) << "not lying flat";
  EXPECT_EQ(Red(At(135, 95)), 140u);
  EXPECT_EQ(Red(At(135, 85)), 70u);
}

// A wave blast: five copies of its wave back along its flight, each two frames' travel further
// and half as bright, then as many faint copies of a second image placed by its own size.
TEST_F(ShotSprites, WaveBlastsTrailHalvingCopiesOfTwoImages) {
  cameraX = 100;
  cameraY = 50;
  SolidImage(15, 4, 6, Rgb(255, 0, 0));
  SolidImage(16, 8, 8, Rgb(0, 255, 0));
  ShotRecord& s = Shot(0, ShotKind::WaveBlast, 200, 100, 10, 10, 3);
  s.vx = 2.5;
  Redraw();
  // The wave's copies from (103, 52), 4 pixels wide, 5 apart.
  const std::pair<int, unsigned> waves[] = {{103, 255}, {98, 128}, {93, 64}, {88, 32}, {83, 16}};
  for (auto [x, red] : waves) {
    EXPECT_EQ(Red(At(x, 52)), red) << x;
    EXPECT_EQ(Red(At(x + 3, 57)), red) << x;
    EXPECT_EQ(Red(At(x - 1, 52)), 0u) << x;
  }
  EXPECT_EQ(Red(At(103, 58)), 0u);
  // The second image's copies from (101, 51), 8 pixels wide: alpha 32 each, 64 where two overlap.
  EXPECT_EQ(Green(At(108, 58)), 32u);
  EXPECT_EQ(Green(At(109, 58)), 0u);
  EXPECT_EQ(Green(At(101, 51)), 64u);
  EXPECT_EQ(Green(At(81, 51)), 32u);
  EXPECT_EQ(Green(At(80, 51)), 0u);
}

TEST_F(ShotSprites, TheOrbsCopiesTrailBehindIt) {
  SolidImage(4, 11, 11, Rgb(255, 255, 255));
  for (double vx : {2.0, -2.0}) {
    Shot(0, ShotKind::HorizontalOrb, 144, 94, 12, 12, 0).vx = vx;  // centre (150, 100)
    Redraw();
    const int back = vx > 0 ? -1 : 1;
    for (int k : {6, 12, 18}) EXPECT_TRUE(Lit(150 + back * k, 100)) << vx << " copy " << k;
    EXPECT_FALSE(Lit(150 + back * 22, 100)) << vx;
    EXPECT_FALSE(Lit(150 - back * 8, 100)) << vx;  // nothing ahead of the orb
    // The smallest copy is 0.4 of the orb: about 4 pixels across.
    EXPECT_FALSE(Lit(150 + back * 18, 104)) << vx;
    EXPECT_TRUE(Lit(150, 104)) << vx;
  }
}

// Floating point as the fade is computed: 17, not 18, at age 69.
TEST_F(ShotSprites, IcePillarsFadeInAndOutAndReachAboveTheirBox) {
  SolidImage(8, 4, 4, Rgb(0, 0, 255));
  SolidImage(9, 4, 4, Rgb(0, 255, 0));
  const struct {
    int age;
    unsigned alpha;
  } cases[] = {{0, 0}, {1, 18}, {10, 180}, {11, 180}, {60, 180}, {61, 162}, {69, 17}, {70, 0}};
  for (const auto& c : cases) {
    Shot(0, ShotKind::IceWaveLeft, 50, 100, 20, 30, c.age);
    Redraw();
    EXPECT_EQ(Blue(At(55, 80)), c.alpha) << c.age;
    EXPECT_EQ(Blue(At(69, 129)), c.alpha) << c.age;
    EXPECT_EQ(Green(At(55, 80)), 128u) << c.age;  // the additive glow, whole
    EXPECT_FALSE(Lit(55, 79)) << c.age;
    EXPECT_FALSE(Lit(70, 110)) << c.age;
    EXPECT_FALSE(Lit(55, 130)) << c.age;
  }
}

TEST_F(ShotSprites, SpikesFadeInOverFiveFramesAndCoverTheirBox) {
  SolidImage(12, 3, 3, Rgb(255, 0, 0));
  const struct {
    int age;
    unsigned alpha;
  } cases[] = {{1, 36}, {3, 108}, {5, 180}, {6, 180}};
  for (const auto& c : cases) {
    Shot(0, ShotKind::SpikeWaveRight, 40, 60, 9, 10, c.age);
    Redraw();
    EXPECT_EQ(At(40, 60), Rgb(c.alpha, 0, 0)) << c.age;
    EXPECT_EQ(At(48, 69), Rgb(c.alpha, 0, 0)) << c.age;
    EXPECT_FALSE(Lit(40, 59));
    EXPECT_FALSE(Lit(40, 70));
  }
  // Shrunk into the floor: nothing.
  Shot(0, ShotKind::SpikeWaveRight, 40, 60, 9, 0, 30);
  Redraw();
  for (int x = 38; x < 52; ++x) EXPECT_FALSE(Lit(x, 60));
}

TEST_F(ShotSprites, TheMissileBlinksEightFramesBehindItsBox) {
  SolidImage(17, 5, 5, Rgb(255, 255, 255));
  const struct {
    int age;
    bool shown;
    unsigned alpha;
  } cases[] = {{3, true, 255}, {4, false, 0}, {579, true, 255}, {590, false, 0}, {591, true, 57}};
  for (const auto& c : cases) {
    ShotRecord& s = Shot(0, ShotKind::HomingMissile, 100, 100, 3, 3, c.age);
    s.vx = 1.5;
    Redraw();
    // Box centre 101; the image's left edge 99, less 8 x 1.5.
    EXPECT_EQ(Lit(87, 99), c.shown) << c.age;
    if (c.shown) {
      // Drawn twice at the same place: alpha applied twice over black.
      const unsigned once = c.alpha;
      const unsigned twice = (255 * once + once * (255 - once) + 127) / 255;
      EXPECT_NEAR(Red(At(87, 99)), twice, 1) << c.age;
    }
    EXPECT_FALSE(Lit(86, 99));
    EXPECT_FALSE(Lit(99, 99)) << "nothing at the box itself";
  }
}

TEST_F(ShotSprites, PillarsAndTheWideWaveStandOnTheirBoxBottomAndFadeLate) {
  SolidImage(20, 24, 90, Rgb(255, 255, 255));
  SolidImage(21, 360, 24, Rgb(255, 255, 255));
  const struct {
    ShotKind kind;
    int age;
    unsigned alpha;
  } cases[] = {{ShotKind::FirePillarLeft, 1, 255},   {ShotKind::FirePillarLeft, 9, 255},
               {ShotKind::FirePillarRight, 10, 128}, {ShotKind::FirePillarRight, 29, 6},
               {ShotKind::FullWidthWave, 4, 255},    {ShotKind::FullWidthWave, 5, 128},
               {ShotKind::FullWidthWave, 14, 12}};
  for (const auto& c : cases) {
    const bool pillar = c.kind != ShotKind::FullWidthWave;
    if (pillar)
      Shot(0, c.kind, 100, 50, 20, 90, c.age);  // the image: 98..121 x 50..139
    else
      Shot(0, c.kind, 0, 100, 360, 20, c.age);  // 0..319 x 96..119
    Redraw();
    const std::string what = std::to_string(static_cast<int>(c.kind)) + " age " + std::to_string(c.age);
    const int left = pillar ? 98 : 0;
    const int right = pillar ? 121 : 319;
    const int top = pillar ? 50 : 96;
    const int bottom = pillar ? 139 : 119;
    EXPECT_EQ(At(left, top), Rgb(c.alpha, c.alpha, c.alpha)) << what;
    EXPECT_EQ(At(right, bottom), Rgb(c.alpha, c.alpha, c.alpha)) << what;
    EXPECT_FALSE(Lit(left, top - 1)) << what;
    EXPECT_FALSE(Lit(left, bottom + 1)) << what;
    if (pillar) {
      EXPECT_FALSE(Lit(left - 1, top)) << what;
    }
  }
}

// The slam photographs what was drawn before it at age 1 and lays it back 9 pixels lower at
// alpha 115, fixed to the screen; later frames slide it up and fade it without a new photograph.
TEST_F(ShotSprites, TheSlamLaysTheFrameBackOverItself) {
  auto first = [](int x, int y) { return Rgb(x % 256, y, 100); };
  auto second = [](int x, int y) { return Rgb(y, x % 256, 0); };
  auto mix = [](std::uint32_t top, std::uint32_t under, unsigned a) {
    auto ch = [&](int shift) {
      const unsigned c = top >> shift & 0xFF, d = under >> shift & 0xFF;
      return ((c * a + d * (255 - a)) * 2 + 255) / 510;  // rounded
    };
    return Rgb(ch(16), ch(8), ch(0));
  };
  cameraX = 37;
  cameraY = 11;
  Shot(0, ShotKind::FullWidthBeam, 0, 80, 360, 5, 1);
  Fill(first);
  DrawEnemyShots();
  ASSERT_NE(capturedScreenImage, -1);
  const int image = capturedScreenImage;
  for (auto [x, y] : {std::pair{0, 9}, {100, 50}, {319, 239}})
    EXPECT_NEAR(Red(At(x, y)), Red(mix(first(x, y - 9), first(x, y), 115)), 1) << x << "," << y;
  EXPECT_EQ(At(5, 8), first(5, 8));

  // Time stopped at age 1: a new photograph every frame, into the same image.
  Fill(second);
  DrawEnemyShots();
  EXPECT_EQ(capturedScreenImage, image);
  EXPECT_NEAR(Green(At(200, 60)), Green(mix(second(200, 51), second(200, 60), 115)), 1);

  // Age 5: the older photograph, 5 pixels lower, alpha 64.
  enemyShots[0].age = 5;
  Fill(first);
  DrawEnemyShots();
  EXPECT_EQ(capturedScreenImage, image);
  EXPECT_NEAR(Red(At(10, 70)), Red(mix(second(10, 65), first(10, 70), 64)), 1);
  EXPECT_NEAR(Green(At(10, 70)), Green(mix(second(10, 65), first(10, 70), 64)), 1);
}

TEST_F(ShotSprites, ASlamBeforeAnyPhotographDrawsNothing) {
  Shot(0, ShotKind::FullWidthBeam, 0, 80, 360, 5, 4);
  Fill([](int x, int y) { return Rgb(x % 256, y, 9); });
  DrawEnemyShots();
  EXPECT_EQ(capturedScreenImage, -1);
  EXPECT_EQ(At(100, 100), Rgb(100, 100, 9));
}

TEST_F(ShotSprites, EveryKindLeavesTheBlendOpaqueAndSomeDrawNothing) {
  for (int n = 0; n < 23; ++n) SolidImage(n, 8, 8, Rgb(40, 40, 40));
  // A slash wave, a kind the game does not know and a freed pellet: no picture at all.
  Shot(0, ShotKind::SlashWave, 10, 10, 80, 60, 3);
  Shot(1, static_cast<ShotKind>(29), 10, 10, 6, 6, 3);
  Shot(2, ShotKind::AimedPellet, 10, 10, 6, 6, 3).active = 0;
  Redraw();
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) ASSERT_FALSE(Lit(x, y)) << x << "," << y;
  // Every kind once, each followed by an opaque check image.
  SolidImage(0, 1, 1, Rgb(200, 10, 10));
  for (int k = 0; k < kShotKindCount; ++k) {
    for (auto& s : enemyShots) s.active = 0;
    ShotRecord& s = Shot(0, static_cast<ShotKind>(k), 150, 100, 6, 6, 3);
    s.vx = 1;
    Fill([](int, int) { return Rgb(0, 0, 0); });
    DrawEnemyShots();
    DrawImage(0, 0, projectileImages[projectile_image::kKnife].handle, 1);
    EXPECT_EQ(At(0, 0), Rgb(200, 10, 10)) << "kind " << k;
  }
}

// Kinds that set no blend draw their images opaque.
TEST_F(ShotSprites, TheUnblendedKindsDrawOpaque) {
  SolidImage(14, 2, 2, Rgb(1, 2, 3));
  SolidImage(18, 6, 6, Rgb(4, 5, 6));
  SolidImage(19, 8, 8, Rgb(7, 8, 9));
  SolidImage(22, 8, 8, Rgb(10, 11, 12));
  const struct {
    ShotKind kind;
    int w;
    std::uint32_t colour;
  } cases[] = {{ShotKind::SeedFragment, 2, Rgb(1, 2, 3)},  {ShotKind::SpiralCoinCw, 6, Rgb(4, 5, 6)},
               {ShotKind::FireBallLeft, 20, Rgb(7, 8, 9)}, {ShotKind::ScatterShot, 6, Rgb(7, 8, 9)},
               {ShotKind::AimingShot, 6, Rgb(7, 8, 9)},    {ShotKind::Snowflake, 6, Rgb(10, 11, 12)}};
  for (const auto& c : cases) {
    Shot(0, c.kind, 100, 100, c.w, c.w, 0);
    Redraw();
    EXPECT_EQ(At(100 + c.w / 2, 100 + c.w / 2), c.colour) << static_cast<int>(c.kind);
  }
}

}  // namespace
