// A render test for the bosses' sprites: the enemy pictures emptied (each draws nothing until a
// test puts one), the enemy table and the heroine cleared, the pick globals at 0, and marked
// pictures whose drawn box and facing a test can read off the picture.
#pragma once
#include <gtest/gtest.h>

#include "state/asset_tables.h"
#include "tests/support/render_fixture.h"

namespace testing_support {

class BossSpriteTest : public RenderTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A w x h picture of colour in enemyImages[n] whose leftmost column is white, so a mirrored
  // draw shows the white column at the right.
  static void PutMarked(int n, int w, int h, Rgb colour);

  struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  };
  // The smallest box around every pixel that is no longer the background.
  Box Drawn() const;

  static constexpr Rgb kWhite{255, 255, 255};

 private:
  ImageRecord saved_[96];
};

}  // namespace testing_support
