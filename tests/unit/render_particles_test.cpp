// Ambient particles: the spawn windows and the clock, the motion and the looks per stage, the pool
// carried across scenes, and stage 3's foreground.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/draw.h"

#include "platform/random.h"
#include "rendering/particles.h"
#include "rendering/stage_background.h"
#include "simulation/stage_map.h"
#include "state/asset_tables.h"
#include "state/camera.h"
#include "state/run_values.h"
#include "tests/support/render_fixture.h"
#include "tests/support/world_harness.h"

namespace {

using testing_support::AddOver;
using testing_support::AlphaOver;
using testing_support::PixelAt;
using testing_support::Rgb;

constexpr Rgb kWhite{255, 255, 255};

class Particles : public testing_support::RenderTest {
 protected:
  void SetUp() override {
    testing_support::ResetWorld(5);
    RenderTest::SetUp();
    ResetAmbientParticles();
    scrollCounter = 0;
  }
  void TearDown() override {
    ResetAmbientParticles();
    RenderTest::TearDown();
  }
  // One call that neither spawns nor draws anything new: the clock stands at 120.
  static void CallWithoutSpawning() {
    particleSpawnClock = 120;
    DrawAmbientParticles();
  }
};

TEST_F(Particles, PoolSizesAndSpawnWindows) {
  const struct {
    SceneId scene;
    int n;
  } sizes[] = {{SceneId::Stage1, 1500},    {SceneId::Stage1Boss, 1500}, {SceneId::Stage2, 100},
               {SceneId::Stage2Boss, 100}, {SceneId::Stage3, 100},      {SceneId::Stage3Boss, 1},
               {SceneId::Stage4, 10},      {SceneId::FinalBoss, 10},    {SceneId::Title, 0}};
  for (const auto& s : sizes) EXPECT_EQ(ParticlePoolSize(static_cast<int>(s.scene)), s.n);

  const struct {
    int n, clock, first, end;
  } windows[] = {
      {10, 0, 0, 1},     {10, 19, 0, 1},      {10, 20, 1, 2},   {10, 40, 2, 3},       {10, 60, 3, 4},
      {10, 99, 4, 5},    {10, 100, 5, 10},    {10, 119, 5, 10}, {10, 120, 0, 0},      {1, 0, 0, 0},
      {1, 99, 0, 0},     {1, 100, 0, 1},      {1, 119, 0, 1},   {1500, 45, 500, 750}, {1500, 110, 1250, 1500},
      {100, 30, 16, 32}, {100, 105, 80, 100},
  };
  for (const auto& w : windows) {
    const ParticleSpawnWindow got = SpawnWindowAt(w.n, w.clock);
    EXPECT_EQ(got.end - got.first, w.end - w.first) << w.n << " at " << w.clock;
    if (w.end > w.first) {
      EXPECT_EQ(got.first, w.first) << w.n << " at " << w.clock;
    }
  }
}

TEST_F(Particles, ClockRunsAHundredAndTwentyOneCallsThenAHundredAndTwenty) {
  SetScene(SceneId::Stage4);
  std::vector<int> seen;
  for (int call = 0; call < 121 + 120 + 1; ++call) {
    seen.push_back(particleSpawnClock);
    DrawAmbientParticles();
  }
  for (int k = 0; k <= 120; ++k) ASSERT_EQ(seen[k], k);
  for (int k = 1; k <= 120; ++k) ASSERT_EQ(seen[120 + k], k);
  EXPECT_EQ(seen[241], 1);
}

TEST_F(Particles, SpawnOnlyInTheWindowAndDrawnInTheSameCall) {
  SetScene(SceneId::Stage1);
  cameraX = 1000;
  cameraY = 300;
  particleSpawnClock = 45;  // the third sixth: slots 500..749
  DrawAmbientParticles();
  int spawned = 0;
  for (int i = 0; i < kParticleSlots; ++i) {
    const ParticleRecord& p = particles[i];
    if (p.active == 0) continue;
    ++spawned;
    ASSERT_GE(i, 500);
    ASSERT_LT(i, 750);
    EXPECT_EQ(p.age, 1);
    // Spawned in a band around the screen, then moved once.
    EXPECT_GE(p.x, 1000 - 128 - 0.5);
    EXPECT_LE(p.x, 1000 - 128 + 576);
    EXPECT_GE(p.y, 300 - 128 + 1);
    EXPECT_LE(p.y, 300 - 128 + 368 + 1);
    EXPECT_DOUBLE_EQ(p.vy, 1.0);
    // Drifting left at up to half a pixel a frame, with one sway step already added.
    const double drift = p.vx - 0.01;
    EXPECT_NEAR(drift * 10, std::round(drift * 10), 1e-9);
    EXPECT_GE(drift, -0.5 - 1e-9);
    EXPECT_LE(drift, 1e-9);
  }
  // One in six of 250.
  EXPECT_GT(spawned, 20);
  EXPECT_LT(spawned, 70);
  EXPECT_EQ(particleSpawnClock, 46);
}

TEST_F(Particles, WhitePointFadesInSwaysAndDiesAtAHundredAndTwenty) {
  SetScene(SceneId::Stage1);
  cameraX = 10;
  cameraY = 20;
  particles[0] = {50.9, 60.2, -0.5, 1.0, 1, 0};
  CallWithoutSpawning();
  const ParticleRecord& p = particles[0];
  EXPECT_DOUBLE_EQ(p.x, 50.4);
  EXPECT_DOUBLE_EQ(p.y, 61.2);
  EXPECT_EQ(p.age, 1);
  EXPECT_DOUBLE_EQ(p.vx, -0.49);
  // Alpha 255 * 1 / 30, truncated: 8.
  EXPECT_EQ(PixelAt(40, 41), AlphaOver(kWhite, background, 8));
  EXPECT_EQ(ChangedPixels(), 1);

  // The sway turns at 30 and back at 90; the fade-out ends at 120, the last call drawing at 0.
  double vx = p.vx;
  for (int age = 2; age <= 120; ++age) {
    Fill(background);
    CallWithoutSpawning();
    vx += age < 30 ? 0.01 : age < 90 ? -0.01 : age < 120 ? 0.01 : 0;
    ASSERT_NEAR(p.vx, vx, 1e-12) << age;
    if (age == 60) {
      EXPECT_EQ(ChangedPixels(), 1);
      EXPECT_EQ(PixelAt(static_cast<int>(p.x) - 10, static_cast<int>(p.y) - 20), kWhite);
    }
  }
  EXPECT_EQ(p.active, 0);
  EXPECT_EQ(p.age, 120);
  EXPECT_EQ(ChangedPixels(), 0);
}

TEST_F(Particles, LeafTurnsOnceOverItsLife) {
  SetScene(SceneId::Stage2Boss);
  PutImage(systemImages[system_image::kLeaf], 8, 2, {0, 200, 0});
  cameraX = 100;
  particles[3] = {200, 100, 0, 1.0, 1, 29};  // drawn at age 30: a quarter turn
  CallWithoutSpawning();
  // Centred on (100, 101), standing upright.
  const Rgb leaf{0, 200, 0};
  EXPECT_EQ(PixelAt(100, 98), leaf);
  EXPECT_EQ(PixelAt(100, 104), leaf);
  EXPECT_EQ(PixelAt(96, 101), background);
  EXPECT_EQ(PixelAt(103, 101), background);
}

TEST_F(Particles, SpotlightHangsFromAboveTheScreenAndSwings) {
  SetScene(SceneId::FinalBoss);
  const Rgb light{100, 100, 60};
  PutImage(systemImages[system_image::kSpotlight], 4, 60, light);
  cameraX = 50;
  cameraY = 400;
  particles[2] = {150.5, 7000, 0, 1.0, 1, 59};  // drawn at age 60: upright, full alpha
  CallWithoutSpawning();
  EXPECT_DOUBLE_EQ(particles[2].y, 7000) << "a spotlight never falls";
  // Rotated about (100, -20): 60 tall, so its lower end reaches row 9. Added at 255 / 2.
  EXPECT_EQ(PixelAt(100, 9), AddOver(light, background, 127));
  EXPECT_EQ(PixelAt(98, 0), AddOver(light, background, 127));
  EXPECT_EQ(PixelAt(100, 10), background);
  EXPECT_EQ(PixelAt(102, 5), background);

  // A new spotlight spawns 64 pixels above the camera and keeps that height.
  ResetAmbientParticles();
  Fill(background);
  DrawAmbientParticles();  // clock 0: slot 0 may spawn
  for (int tries = 0; tries < 60 && particles[0].active == 0; ++tries) {
    particleSpawnClock = 0;
    DrawAmbientParticles();
  }
  ASSERT_EQ(particles[0].active, 1);
  EXPECT_DOUBLE_EQ(particles[0].y, 400 - 64);
}

TEST_F(Particles, StageThreeParticlesMoveUnseenAndTheBossRoomUsesOneSlot) {
  SetScene(SceneId::Stage3);
  for (int call = 0; call < 100; ++call) DrawAmbientParticles();
  int active = 0;
  for (int i = 0; i < 100; ++i) active += particles[i].active;
  EXPECT_GT(active, 0);
  for (int i = 100; i < kParticleSlots; ++i) ASSERT_EQ(particles[i].active, 0);
  EXPECT_EQ(ChangedPixels(), 0);

  // With one slot, it can only spawn in the last window (clock 100..119).
  ResetAmbientParticles();
  SetScene(SceneId::Stage3Boss);
  for (int call = 0; call < 100; ++call) DrawAmbientParticles();
  EXPECT_EQ(particles[0].active, 0);
  for (int call = 0; call < 20; ++call) DrawAmbientParticles();
  EXPECT_EQ(particles[0].active, 1) << "20 chances of 1 in 6 (this seed takes one)";
}

TEST_F(Particles, PoolCarriesOverAndFreezesOutsideTheScenesPool) {
  SetScene(SceneId::Stage1);
  particles[50] = {10, 10, 0, 1.0, 1, 40};
  particles[5] = {10, 10, 0, 1.0, 1, 40};
  CallWithoutSpawning();
  SetScene(SceneId::Stage4);  // 10 slots: 5 goes on, 50 stands still
  for (int call = 0; call < 5; ++call) CallWithoutSpawning();
  EXPECT_EQ(particles[5].age, 46);
  EXPECT_EQ(particles[50].age, 41);
  EXPECT_EQ(particles[50].active, 1);
  SetScene(SceneId::Stage2);
  CallWithoutSpawning();
  EXPECT_EQ(particles[50].age, 42);
}

TEST_F(Particles, StageThreeForegroundCoversTheBottomOfTheMapAtEveryScroll) {
  SetScene(SceneId::Stage3);
  mapRows = 30;
  const Rgb fog{60, 20, 0};
  // Stage 1's third layer spaces the copies; it is never drawn here.
  PutImage(backgroundImages[background_image::kStage1Back3], 500, 240, {1, 1, 1});
  PutImage(backgroundImages[background_image::kStage3Back4], 500, 240, fog);
  const Rgb lit = AddOver(fog, background, 200);
  for (int camX : {0, 180, 2300, 4210, 6240})
    for (int scroll : {0, 73, 200}) {
      SCOPED_TRACE(testing::Message() << "camera " << camX << " scroll " << scroll);
      Fill(background);
      ResetAmbientParticles();
      cameraX = camX;
      cameraY = 100;
      scrollCounter = scroll;
      CallWithoutSpawning();
      // From (mapRows - 15) * 16 - cameraY = 140 down; nothing above. Copies wrapped onto the same
      // place add up, so a column shows at least one copy.
      auto covered = [&](Rgb p) { return p.r >= lit.r && p.g >= lit.g && !(p == background); };
      int doubled = 0;
      for (int x = 0; x < kPictureWidth; ++x) {
        ASSERT_TRUE(covered(PixelAt(x, 140))) << x << " " << PixelAt(x, 140);
        ASSERT_EQ(PixelAt(x, 239), PixelAt(x, 140)) << x;
        ASSERT_EQ(PixelAt(x, 139), background) << x;
        doubled += PixelAt(x, 140) == AddOver(fog, lit, 200);
      }
      if (camX == 180 && scroll == 200) {
        EXPECT_EQ(doubled, kPictureWidth) << "two copies land on -80 and cover the screen";
      }
    }
  // A copy at the left edge at no scroll; spaced by the stage-1 layer's width, not its own.
  PutImage(backgroundImages[background_image::kStage1Back3], 200, 240, {1, 1, 1});
  PutImage(backgroundImages[background_image::kStage3Back4], 50, 240, fog);
  Fill(background);
  cameraX = 0;
  scrollCounter = 0;
  CallWithoutSpawning();
  EXPECT_EQ(PixelAt(0, 150), lit);
  EXPECT_EQ(PixelAt(49, 150), lit);
  EXPECT_EQ(PixelAt(50, 150), background);
  EXPECT_EQ(PixelAt(200, 150), lit);
  EXPECT_EQ(PixelAt(250, 150), background);
  // Not in other stages.
  SetScene(SceneId::Stage4);
  Fill(background);
  CallWithoutSpawning();
  EXPECT_EQ(ChangedPixels(), 0);
}

}  // namespace
