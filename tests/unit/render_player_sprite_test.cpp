// The heroine's sprite: which frame her state shows, where it lands, the fading slashes and the
// hurt translucency, and the knives with their faint copies. States are set field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/core/picture.h"
#include "platform/draw.h"
#include "rendering/player_sprite.h"
#include "simulation/player.h"
#include "state/asset_tables.h"
#include "state/camera.h"

namespace {

using world::player;

std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return 0xFF000000u | r << 16 | g << 8 | b; }
std::uint32_t At(int x, int y) { return kitcore::Picture()[y * kPictureWidth + x]; }

PlayerState Standing() {
  PlayerState p{};
  p.width = 16;
  p.height = 43;
  p.facing = 1;
  p.knifeCount = 2;
  return p;
}

// The frames drawn, in order, each with its slash alpha or -1.
std::vector<std::pair<int, int>> Layers(const PlayerState& p) {
  PlayerLayer out[2];
  const int n = ChoosePlayerLayers(p, out);
  std::vector<std::pair<int, int>> v;
  for (int k = 0; k < n; ++k) v.push_back({out[k].frame, out[k].fadeAlpha});
  return v;
}

using L = std::vector<std::pair<int, int>>;

// The slash fades by trunc((1 - (t - 6) / 10) * 200) in doubles: 200, 180, ... and, since 1 - 0.8
// and 1 - 0.9 fall just short, 39 and 19 at its last two frames.
TEST(PlayerFrames, GroundSwingsTradeWithTheFacing) {
  struct Case {
    int facing, combo, t;
    L layers;
  };
  // Laid out by hand, grouped by facing and swing.
  // clang-format off
  const Case cases[] = {
      {1, 0, 1, {{12, -1}}},  {1, 0, 4, {{12, -1}}},  {1, 0, 5, {{13, -1}}},
      {1, 0, 6, {{15, 200}, {14, -1}}},  {1, 0, 15, {{15, 19}, {14, -1}}}, {1, 0, 16, {{16, -1}}},
      {1, 1, 1, {{16, -1}}},  {1, 1, 5, {{13, -1}}},  {1, 1, 10, {{12, -1}, {37, 120}}},
      {1, 1, 40, {{16, -1}}},
      {0, 1, 1, {{12, -1}}},  {0, 1, 5, {{13, -1}}},  {0, 1, 7, {{14, -1}, {15, 180}}},
      {0, 1, 16, {{16, -1}}},
      {0, 0, 1, {{16, -1}}},  {0, 0, 5, {{13, -1}}},  {0, 0, 6, {{37, 200}, {12, -1}}},
      {0, 0, 16, {{16, -1}}},
      {1, 2, 5, {}},  {0, -1, 6, {}},  // a combo value of neither swing draws nothing
  };
  // clang-format on
  for (const Case& c : cases) {
    PlayerState p = Standing();
    p.facing = c.facing;
    p.groundCombo = c.combo;
    p.groundAttackTimer = c.t;
    p.airborne = 1;  // the swing wins over everything below it
    p.knifeTimer = 3;
    EXPECT_EQ(Layers(p), c.layers) << "facing " << c.facing << ", combo " << c.combo << ", t " << c.t;
  }
}

TEST(PlayerFrames, AirSwingsBothFacings) {
  struct Case {
    int combo, t;
    L layers;
  };
  const Case cases[] = {
      {0, 2, {{22, -1}}}, {0, 5, {{23, -1}}}, {0, 8, {{25, 160}, {24, -1}}}, {0, 16, {{26, -1}}},
      {1, 4, {{51, -1}}}, {1, 5, {{28, -1}}}, {1, 14, {{29, -1}, {30, 39}}}, {1, 99, {{31, -1}}},
      {3, 5, {}},
  };
  for (int facing : {0, 1})
    for (const Case& c : cases) {
      PlayerState p = Standing();
      p.facing = facing;
      p.airborne = 1;
      p.airCombo = c.combo;
      p.airAttackTimer = c.t;
      EXPECT_EQ(Layers(p), c.layers) << "facing " << facing << ", combo " << c.combo << ", t " << c.t;
    }
}

TEST(PlayerFrames, EveryOtherRuleInItsOrder) {
  struct Case {
    std::string what;
    void (*set)(PlayerState&);
    int frame;  // -1: nothing drawn
  };
  const Case cases[] = {
      {"knocked back over a swing", [](PlayerState& p) { p.controlLock = 1, p.groundAttackTimer = 3; }, 7},
      {"knife 9", [](PlayerState& p) { p.knifeTimer = 9, p.slideTimer = 2; }, 17},
      {"knife 10", [](PlayerState& p) { p.knifeTimer = 10; }, 18},
      {"knife 13", [](PlayerState& p) { p.knifeTimer = 13; }, 19},
      {"knife 14", [](PlayerState& p) { p.knifeTimer = 14; }, 20},
      {"knife 18", [](PlayerState& p) { p.knifeTimer = 18; }, 21},
      {"slide 3", [](PlayerState& p) { p.slideTimer = 3, p.walkAnim = 9; }, 8},
      {"slide 4", [](PlayerState& p) { p.slideTimer = 4; }, 9},
      {"slide 10", [](PlayerState& p) { p.slideTimer = 10; }, 10},
      {"slide 11", [](PlayerState& p) { p.slideTimer = 11; }, 11},
      {"walk 6", [](PlayerState& p) { p.walkAnim = 6, p.idleAnim = 9; }, 1},
      {"walk 7", [](PlayerState& p) { p.walkAnim = 7; }, 2},
      {"walk 20", [](PlayerState& p) { p.walkAnim = 20; }, 3},
      {"walk 21", [](PlayerState& p) { p.walkAnim = 21; }, 38},
      {"walk 34", [](PlayerState& p) { p.walkAnim = 34; }, 39},
      {"walk 41", [](PlayerState& p) { p.walkAnim = 41; }, 40},
      {"walk 48", [](PlayerState& p) { p.walkAnim = 48; }, 41},
      {"walk 55", [](PlayerState& p) { p.walkAnim = 55; }, 50},
      {"walk 56", [](PlayerState& p) { p.walkAnim = 56; }, -1},
      {"falling fast", [](PlayerState& p) { p.airborne = 1, p.vy = 9, p.fallAnim = 3, p.walkAnim = 5; }, 6},
      {"falling fast, second", [](PlayerState& p) { p.airborne = 1, p.vy = 9, p.fallAnim = 4; }, 32},
      {"falling fast, past", [](PlayerState& p) { p.airborne = 1, p.vy = 9, p.fallAnim = 8; }, -1},
      {"top of the arc", [](PlayerState& p) { p.airborne = 1, p.vy = 8, p.fallAnim = 6; }, 5},
      {"rising", [](PlayerState& p) { p.airborne = 1, p.vy = 0, p.airJumpsLeft = 1, p.fallAnim = 3; }, 4},
      {"rising, fallAnim 5", [](PlayerState& p) { p.airborne = 1, p.vy = -30, p.airJumpsLeft = 1, p.fallAnim = 5; },
       33},
      {"air jump -40", [](PlayerState& p) { p.airborne = 1, p.vy = -40; }, 43},
      {"air jump -32", [](PlayerState& p) { p.airborne = 1, p.vy = -32; }, 44},
      {"air jump -20", [](PlayerState& p) { p.airborne = 1, p.vy = -20; }, 45},
      {"air jump -16", [](PlayerState& p) { p.airborne = 1, p.vy = -16; }, 46},
      {"air jump -8", [](PlayerState& p) { p.airborne = 1, p.vy = -8; }, 33},
      {"air jump 0", [](PlayerState& p) { p.airborne = 1, p.vy = 0; }, 33},
      {"idle 7", [](PlayerState& p) { p.idleAnim = 7; }, 0},
      {"idle 8", [](PlayerState& p) { p.idleAnim = 8; }, 34},
      {"idle 23", [](PlayerState& p) { p.idleAnim = 23; }, 35},
      {"idle 31", [](PlayerState& p) { p.idleAnim = 31; }, 36},
      {"idle 32", [](PlayerState& p) { p.idleAnim = 32; }, -1},
      {"stuck under a ceiling", [](PlayerState& p) { p.headroomStuck = 1, p.idleAnim = 9; }, 11},
      {"walking in the air", [](PlayerState& p) { p.airborne = 1, p.walkAnim = 9, p.vy = 5; }, 5},
  };
  for (const Case& c : cases) {
    PlayerState p = Standing();
    c.set(p);
    const L want = c.frame < 0 ? L{} : L{{c.frame, -1}};
    EXPECT_EQ(Layers(p), want) << c.what;
  }
}

// Pixel checks with synthetic frames: each frame is one flat colour with a marked left column.
class PlayerSprite : public ::testing::Test {
 protected:
  void SetUp() override {
    std::copy(std::begin(playerImages), std::end(playerImages), savedPlayer_);
    savedKnife_ = projectileImages[projectile_image::kKnife];
    kitcore::ReleaseAllImages();
    kitcore::ResetDrawState();
    kitcore::ClearPicture();
    for (ImageRecord& r : playerImages) r = {-1, 0, 0};
    world::player = Standing();
    player.x = 100.7;
    player.y = 50.2;
    cameraX = 20;
    cameraY = 10;
  }
  void TearDown() override {
    kitcore::ReleaseAllImages();
    kitcore::ResetDrawState();
    std::copy(std::begin(savedPlayer_), std::end(savedPlayer_), playerImages);
    projectileImages[projectile_image::kKnife] = savedKnife_;
    world::player = PlayerState{};
  }
  // A w x h frame of one colour whose leftmost column is marked white.
  static ImageRecord Frame(int w, int h, std::uint32_t colour) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, colour);
    for (int y = 0; y < h; ++y) pixels[static_cast<std::size_t>(y) * w] = Rgb(255, 255, 255);
    return {kitcore::AddImageFromPixels(pixels.data(), w, h), w, h};
  }
  // The bounding box of pixels that are not black.
  struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  };
  static Box Drawn() {
    Box b;
    for (int y = 0; y < kPictureHeight; ++y)
      for (int x = 0; x < kPictureWidth; ++x)
        if (At(x, y) != Rgb(0, 0, 0)) {
          b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
          b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
        }
    return b;
  }

  ImageRecord savedPlayer_[60];
  ImageRecord savedKnife_;
};

TEST_F(PlayerSprite, FrameStandsOnHerFeetCentredOnHerBoxAndMirrorsFacingLeft) {
  // 10 wider and 5 taller than her box: 5 left of and 5 above its top-left corner on screen.
  playerImages[player_image::kStand] = Frame(26, 48, Rgb(200, 0, 0));
  DrawPlayer();
  const Box b = Drawn();
  EXPECT_EQ(b.x0, 100 - 5 - 20);
  EXPECT_EQ(b.y0, 50 - 5 - 10);
  EXPECT_EQ(b.x1, 100 - 5 - 20 + 25);
  EXPECT_EQ(b.y1, 50 + 43 - 1 - 10) << "bottom edge on her foot line";
  EXPECT_EQ(At(b.x0, b.y0), Rgb(255, 255, 255)) << "facing right as stored";

  kitcore::ClearPicture();
  player.facing = 0;
  DrawPlayer();
  const Box m = Drawn();
  EXPECT_EQ(m.x0, b.x0);
  EXPECT_EQ(m.x1, b.x1);
  EXPECT_EQ(At(m.x1, m.y0), Rgb(255, 255, 255)) << "mirrored in place";
  EXPECT_EQ(At(m.x0, m.y0), Rgb(200, 0, 0));

  // An odd width shifts by the truncated half; a sliding box of 16 stands on its own foot line.
  kitcore::ClearPicture();
  player.facing = 1;
  player.height = 16;
  player.slideTimer = 1;
  playerImages[player_image::kRolling1] = Frame(37, 20, Rgb(0, 200, 0));
  DrawPlayer();
  const Box s = Drawn();
  EXPECT_EQ(s.x0, 100 - 10 - 20);
  EXPECT_EQ(s.y1, 50 + 16 - 1 - 10);
}

TEST_F(PlayerSprite, HurtIsTranslucentUntilASlashTurnsBlendingOff) {
  playerImages[player_image::kStand] = Frame(16, 43, Rgb(200, 200, 200));
  player.hurt = 1;
  DrawPlayer();
  // 200 x 160/255 = 125.5, rounded.
  EXPECT_EQ(At(100 - 20 + 8, 60), Rgb(125, 125, 125));

  // A first swing facing right at its sixth frame: the slash 15 at 200, then 14, which the
  // slash's reset leaves opaque although she is still hurt.
  kitcore::ClearPicture();
  playerImages[player_image::kAttack1_3s] = Frame(112, 48, Rgb(0, 0, 255));
  playerImages[player_image::kAttack1_3] = Frame(40, 44, Rgb(255, 0, 0));
  player.groundAttackTimer = 6;
  DrawPlayer();
  const int bodyX = 100 - 12 - 20 + 20, bodyY = 60;
  EXPECT_EQ(At(bodyX, bodyY), Rgb(255, 0, 0)) << "the body after the slash is opaque";
  EXPECT_EQ(At(100 - 48 - 20 + 100, bodyY), Rgb(0, 0, 200)) << "the slash at alpha 200";

  // Her knife's blending is back to opaque after her.
  kitcore::ClearPicture();
  player.groundAttackTimer = 0;
  player.hurt = 1;
  DrawPlayer();
  DrawImage(0, 0, playerImages[player_image::kAttack1_3].handle, 1);
  EXPECT_EQ(At(5, 5), Rgb(255, 0, 0)) << "blending off when she is done";
}

TEST_F(PlayerSprite, KnivesTrailAFaintCopyAQuarterOfTheirVelocityBehind) {
  projectileImages[projectile_image::kKnife] = Frame(20, 10, Rgb(0, 0, 250));
  struct Case {
    double vx;
    int faintX;  // screen x of the faint copy's left edge
    bool mirrored;
  };
  // Knife at world x 200.5: on screen 180.5, the opaque copy at 180.
  for (const Case c : {Case{-10, 183, true}, Case{10, 178, false}}) {
    kitcore::ClearPicture();
    player.knives[0] = ShotRecord{};
    player.knives[0].active = 1;
    player.knives[0].x = 200.5;
    player.knives[0].y = 110;
    player.knives[0].vx = c.vx;
    player.knives[0].vy = 4;  // the faint copy 1 pixel higher
    DrawPlayer();
    const int y = 100;
    // The opaque knife covers 180..199; the faint one shows only where it sticks out.
    EXPECT_EQ(At(180 + 5, y), Rgb(0, 0, 250)) << c.vx;
    const int outside = c.vx < 0 ? 200 : 179;
    EXPECT_EQ(At(outside, y - 1), Rgb(0, 0, 125)) << "faint copy at alpha 128, vx " << c.vx;
    EXPECT_EQ(At(c.faintX - 1, y - 1), Rgb(0, 0, 0));
    const int marked = c.mirrored ? 180 + 19 : 180;
    EXPECT_EQ(At(marked, y + 5), Rgb(255, 255, 255)) << "mirrored when moving left";
  }
  // Slot 1 is drawn too when active, and nothing beyond knifeCount.
  kitcore::ClearPicture();
  player.knives[0].active = 0;
  player.knives[1].active = 1;
  player.knives[1].x = 40;
  player.knives[1].y = 30;
  player.knifeCount = 1;
  DrawPlayer();
  EXPECT_EQ(Drawn().x1, -1);
  player.knifeCount = 2;
  DrawPlayer();
  EXPECT_EQ(At(25, 25), Rgb(0, 0, 250));
}

}  // namespace
