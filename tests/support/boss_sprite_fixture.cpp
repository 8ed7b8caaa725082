/*
 * Sets up each boss sprite test on the headless backend and puts it back afterwards. SetUp empties
 * the enemy pictures and clears the enemy table, the heroine and the boss picks. TearDown restores
 * the pictures saved in SetUp. PutMarked puts a picture with a white left edge, and Drawn reads
 * back where anything was drawn.
 */
#include "tests/support/boss_sprite_fixture.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/core/image_store.h"
#include "platform/headless/headless.h"
#include "simulation/boss_common.h"
#include "simulation/enemies.h"
#include "simulation/player.h"

namespace testing_support {

void BossSpriteTest::SetUp() {
  headless::Script script;
  script.frames = 1 << 30;
  // Installed before RenderTest::SetUp, so the base fixture starts with this script.
  headless::Install(script);
  RenderTest::SetUp();
  // Saved so TearDown can restore the pictures for the tests that follow.
  std::copy(std::begin(enemyImages), std::end(enemyImages), saved_);
  for (ImageRecord& r : enemyImages) r = {-1, 0, 0};
  for (auto& e : world::enemies) e = EnemyRecord{};
  world::player = PlayerState{};
  world::player.width = 16;
  ResetBossPicks();
}

void BossSpriteTest::TearDown() {
  std::copy(std::begin(saved_), std::end(saved_), enemyImages);
  ResetBossPicks();
  RenderTest::TearDown();
}

void BossSpriteTest::PutMarked(int n, int w, int h, Rgb colour) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h,
                                    0xFF000000u | colour.r << 16 | colour.g << 8 | colour.b);
  for (int y = 0; y < h; ++y) pixels[static_cast<std::size_t>(y) * w] = 0xFFFFFFFFu;
  enemyImages[n] = {kitcore::AddImageFromPixels(pixels.data(), w, h), w, h};
}

BossSpriteTest::Box BossSpriteTest::Drawn() const {
  Box b;
  // Scans the whole 320 x 240 picture; when nothing was drawn, the box keeps its defaults and x1
  // stays -1.
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      if (!(PixelAt(x, y) == background)) {
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
      }
  return b;
}

}  // namespace testing_support
