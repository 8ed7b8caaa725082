// The stage's back on synthetic pictures: the tile window, the layer copies and their cover, the
// tints by scene, the negative of time stop, tile codes, stage 3's drift, and the lifts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/core/picture.h"
#include "platform/draw.h"
#include "rendering/stage_background.h"
#include "simulation/lifts.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "state/asset_tables.h"
#include "state/camera.h"
#include "state/run_values.h"

namespace {

using world::player;

std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return 0xFF000000u | r << 16 | g << 8 | b; }
std::uint32_t At(int x, int y) { return kitcore::Picture()[y * kPictureWidth + x]; }

int Solid(int w, int h, std::uint32_t colour) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, colour);
  return kitcore::AddImageFromPixels(pixels.data(), w, h);
}

TEST(TileWindow, CoversTheViewAroundTheHeroine) {
  mapRows = 50;
  mapColumns = 300;
  EXPECT_EQ(TileWindowAround(256, 687).firstColumn, 0);
  EXPECT_EQ(TileWindowAround(400, 687).firstColumn, 5);
  const TileWindow w = TileWindowAround(400, 687);  // row 42.9
  EXPECT_EQ(w.firstRow, 27);
  EXPECT_EQ(w.endRow, 50) << "the map's last row, not 57";
  EXPECT_EQ(w.endColumn, 45);
  const TileWindow end = TileWindowAround(4790, 100);
  EXPECT_EQ(end.firstColumn, 279);
  EXPECT_EQ(end.endColumn, 300);
  EXPECT_EQ(end.firstRow, 0);
  EXPECT_EQ(end.endRow, 21);

  // A boss arena is covered whole wherever she is.
  mapRows = 15;
  mapColumns = 20;
  for (double x : {0.0, 150.0, 304.0})
    for (double y : {0.0, 127.0, 197.0}) {
      const TileWindow a = TileWindowAround(x, y);
      EXPECT_EQ(a.firstRow, 0);
      EXPECT_EQ(a.endRow, 15);
      EXPECT_EQ(a.firstColumn, 0);
      EXPECT_EQ(a.endColumn, 20);
    }
  // Far outside the map the window is empty rather than out of the table.
  mapRows = 50;
  mapColumns = 300;
  const TileWindow far = TileWindowAround(-1e9, 1e12);
  EXPECT_GE(far.firstRow, far.endRow);
  EXPECT_GE(far.firstColumn, far.endColumn);
}

TEST(LayerCopies, WrapBy500AndFillTheScreen) {
  struct Case {
    int width;
    std::int64_t offset;
    std::vector<int> xs;
  };
  const Case cases[] = {
      {500, 0, {0, 500, 1000, 1500, 2000}},
      {500, 120, {-120, 380, 880, 1380, 1880}},
      // Each copy wholly left of the screen moves right by 500 as often as it takes.
      {500, 2600, {-100, -100, -100, -100, -100}},
      // Here the five copies pile up at -500 and cover nothing: one more fills the screen.
      {500, 3000, {-500, -500, -500, -500, -500, 0}},
      {320, 1000, {0, -180, 140, -40, 280}},
  };
  for (const Case& c : cases) {
    int xs[kMaxLayerCopies];
    const int n = LayerCopyPositions(c.width, c.offset, xs);
    EXPECT_EQ(std::vector<int>(xs, xs + n), c.xs) << "width " << c.width << ", offset " << c.offset;
  }
  // Whatever the width and scroll, every column of the screen is under some copy.
  for (int width : {100, 320, 400, 500, 640, 800})
    for (std::int64_t offset = 0; offset < 8000; offset += 7) {
      int xs[kMaxLayerCopies];
      const int n = LayerCopyPositions(width, offset, xs);
      std::vector<bool> covered(kPictureWidth);
      for (int k = 0; k < n; ++k)
        for (int x = std::max(0, xs[k]); x < std::min(kPictureWidth, xs[k] + width); ++x) covered[x] = true;
      ASSERT_EQ(std::count(covered.begin(), covered.end(), false), 0) << width << " " << offset;
    }
  int xs[kMaxLayerCopies];
  EXPECT_EQ(LayerCopyPositions(0, 100, xs), 0) << "a missing picture has no copies";
}

// A stage-1-like back: an opaque grey first layer, two fully clear layers, and tile sheets whose
// cell 0 is clear and cell 1 a solid colour.
class Background : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kLayerGrey = 0xFF646464;   // (100, 100, 100)
  static constexpr std::uint32_t kTileColour = 0xFF0A141E;  // (10, 20, 30)

  void SetUp() override {
    std::copy(std::begin(backgroundImages), std::end(backgroundImages), savedBackgrounds_);
    std::copy(std::begin(tileSheetStage1), std::end(tileSheetStage1), savedSheet_);
    kitcore::ReleaseAllImages();
    kitcore::ResetDrawState();
    kitcore::ClearPicture();
    const int grey = Solid(500, 240, kLayerGrey);
    const int clear = Solid(500, 240, 0x00FFFFFF);
    for (ImageRecord& r : backgroundImages) r = {clear, 500, 240};
    for (int layer1 : {background_image::kStage1Back1, background_image::kStage2Back1, background_image::kStage3Back1,
                       background_image::kStage4Back1})
      backgroundImages[layer1] = {grey, 500, 240};
    backgroundImages[background_image::kLift] = {Solid(48, 10, Rgb(0, 200, 0)), 48, 10};
    for (int& cell : tileSheetStage1) cell = Solid(16, 16, 0x00000000);
    tileSheetStage1[1] = Solid(16, 16, kTileColour);

    ResetPlayerState();
    player.x = 100;
    player.y = 100;
    mapRows = 15;
    mapColumns = 20;
    for (int r = 0; r < 15; ++r)
      for (int c = 0; c < 20; ++c) TileCodes[r][c] = 0;
    cameraX = cameraY = 0;
    SetScene(SceneId::Stage1);
    liftCount = 0;
  }
  void TearDown() override {
    kitcore::ReleaseAllImages();
    kitcore::ResetDrawState();
    std::copy(std::begin(savedBackgrounds_), std::end(savedBackgrounds_), backgroundImages);
    std::copy(std::begin(savedSheet_), std::end(savedSheet_), tileSheetStage1);
    for (auto& l : world::lifts) l = LiftRecord{};
    liftCount = 0;
  }

  ImageRecord savedBackgrounds_[14];
  int savedSheet_[256];
};

TEST_F(Background, TintByScene) {
  struct Case {
    SceneId scene;
    std::uint32_t layer;
  };
  // 100 x 200/255 rounds to 78; x 128/255 to 50.
  const Case cases[] = {
      {SceneId::Stage1, Rgb(78, 78, 100)},
      {SceneId::Stage3Boss, Rgb(78, 78, 100)},
      {SceneId::Stage1Boss, Rgb(50, 50, 50)},
      {SceneId::Stage2, Rgb(100, 100, 100)},
      {SceneId::Stage2Boss, Rgb(100, 100, 100)},
      // These keep the brightness in force: the pause menu's dimming shows.
      {SceneId::Stage3, Rgb(50, 50, 50)},
      {SceneId::Stage4, Rgb(50, 50, 50)},
      {SceneId::FinalBoss, Rgb(50, 50, 50)},
  };
  for (const Case& c : cases) {
    SetScene(c.scene);
    kitcore::ClearPicture();
    SetDrawBrightness(128, 128, 128);
    DrawStageBackground();
    EXPECT_EQ(At(5, 5), c.layer) << "scene " << static_cast<int>(c.scene);
  }
  // Scenes without a back draw nothing, whatever the map holds.
  SetScene(SceneId::Title);
  kitcore::ClearPicture();
  TileCodes[0][0] = 1;
  DrawStageBackground();
  EXPECT_EQ(At(5, 5), Rgb(0, 0, 0));
}

TEST_F(Background, TimeStopInvertsLayersAndTilesButNothingAfter) {
  TileCodes[2][3] = 1;  // at (48, 32)
  DrawStageBackground();
  EXPECT_EQ(At(5, 5), Rgb(78, 78, 100));
  EXPECT_EQ(At(50, 35), kTileColour) << "tiles at full brightness";

  player.timeStopActive = 1;
  kitcore::ClearPicture();
  DrawStageBackground();
  // The layer inverted (155) and then tinted: 155 x 200/255 = 122.
  EXPECT_EQ(At(5, 5), Rgb(122, 122, 155));
  EXPECT_EQ(At(50, 35), Rgb(245, 235, 225));
  // What is drawn next is drawn as it is.
  DrawImage(0, 0, tileSheetStage1[1], 1);
  EXPECT_EQ(At(5, 5), kTileColour);
}

TEST_F(Background, TilesAroundTheCameraAndTheirCodes) {
  mapRows = 50;
  mapColumns = 300;
  for (int c = 0; c < 300; ++c) TileCodes[40][c] = 1;
  TileCodes[40][30] = -1;   // written by an editor as empty
  TileCodes[40][31] = 256;  // beyond the sheet
  TileCodes[40][32] = 0;    // drawn: the sheet's first, clear cell
  player.x = 500;
  player.y = 600;
  cameraX = 403;
  cameraY = 486;
  DrawStageBackground();
  const int row = 40 * 16 - 486 + 4;
  EXPECT_EQ(At(25 * 16 - 403 + 8, row), kTileColour);
  for (int c : {30, 31, 32}) EXPECT_EQ(At(c * 16 - 403 + 8, row), Rgb(78, 78, 100)) << "code at column " << c;
  EXPECT_EQ(At(5, row), kTileColour) << "the view's left edge";
  EXPECT_EQ(At(319, row), kTileColour) << "the view's right edge";
}

// Tiles are drawn only where some of them is in sight: one pixel of a tile at each edge and
// corner of the picture still shows.
TEST_F(Background, TilesWithOnePixelInSightAtEveryEdge) {
  mapRows = 60;
  mapColumns = 80;
  for (int r = 0; r < 60; ++r)
    for (int c = 0; c < 80; ++c) TileCodes[r][c] = 1;
  // Tiles 15 pixels off the left and top edges, then reaching one pixel past the right and bottom.
  for (int camera : {415, 401}) {
    kitcore::ClearPicture();
    cameraX = cameraY = camera;
    player.x = camera + 160;
    player.y = camera + 120;
    DrawStageBackground();
    for (int x : {0, kPictureWidth - 1})
      for (int y : {0, kPictureHeight - 1})
        EXPECT_EQ(At(x, y), kTileColour) << "camera at " << camera << ", pixel " << x << "," << y;
  }
}

// Away from the stage's start the three layers part: layer 1 scrolls at a quarter of the camera,
// layer 2 at a third and layer 3 at a half, layers 2 and 3 also by the drift. Each picture
// below shows its own column in its blue, so a layer drawn at another scroll, or another picture in
// a layer's place, shows. Every stage spaces its copies by the widths of stage 1's pictures.
TEST_F(Background, LayersScrollByTheirOwnShareOfTheCameraWithEachStagesPictures) {
  mapRows = mapColumns = 0;  // no tiles
  constexpr int kStageOneWidths[3] = {200, 230, 250};
  // Layer-1 pictures are wholly see-through, which their opaque drawing ignores; the others are
  // opaque only in a band of rows: the second file of a stage in rows 0..79, the third in 80..159.
  auto make = [](int index, int width, int band) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * 240);
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint32_t alpha = band >= 0 && y / 80 == band ? 0xFF000000u : 0;
        pixels[y * width + x] = alpha | (Rgb(index * 18, y, x & 0xFF) & 0xFFFFFFu);
      }
    backgroundImages[index] = {kitcore::AddImageFromPixels(pixels.data(), width, 240), width, 240};
  };
  for (int stage = 0; stage < 4; ++stage) {
    const int first = stage == 0 ? 0 : stage == 1 ? 4 : stage == 2 ? 7 : 11;
    for (int k = 0; k < 3; ++k) make(first + k, stage == 0 ? kStageOneWidths[k] : 256, k == 0 ? -1 : k - 1);
  }
  struct Case {
    SceneId scene;
    int layers[3];
    int tint[3];
    int drift;  // the drift counter as this frame draws it
  };
  const Case cases[] = {
      {SceneId::Stage1, {0, 1, 2}, {200, 200, 255}, 10},    {SceneId::Stage1Boss, {0, 1, 2}, {128, 128, 128}, 10},
      {SceneId::Stage2, {4, 6, 5}, {255, 255, 255}, 10},    {SceneId::Stage2Boss, {4, 6, 5}, {255, 255, 255}, 10},
      {SceneId::Stage3, {7, 8, 9}, {255, 255, 255}, 11},    {SceneId::Stage3Boss, {7, 8, 9}, {200, 200, 255}, 11},
      {SceneId::Stage4, {11, 12, 13}, {255, 255, 255}, 10}, {SceneId::FinalBoss, {11, 12, 13}, {255, 255, 255}, 10},
  };
  cameraX = 125;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.scene));
    SetScene(c.scene);
    scrollCounter = 10;
    kitcore::ClearPicture();
    DrawStageBackground();
    const std::vector<std::uint32_t> drawn(kitcore::Picture(), kitcore::Picture() + kPictureWidth * kPictureHeight);

    // The same layers drawn copy by copy: 125 / 4; 125 / 3 + drift / 2; 125 / 2 + drift.
    const int scroll[3] = {31, 41 + c.drift / 2, 62 + c.drift};
    kitcore::ClearPicture();
    SetDrawBrightness(c.tint[0], c.tint[1], c.tint[2]);
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 5; ++j)
        DrawImage(j * kStageOneWidths[k] - scroll[k], 0, backgroundImages[c.layers[k]].handle, k == 0 ? 0 : 1);
    SetDrawBrightness(255, 255, 255);
    int differ = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < kPictureHeight; ++y)
      for (int x = 0; x < kPictureWidth; ++x)
        if (drawn[y * kPictureWidth + x] != At(x, y) && differ++ == 0) firstX = x, firstY = y;
    EXPECT_EQ(differ, 0) << "first at (" << firstX << ", " << firstY << ")";
    EXPECT_NE(At(0, 200), Rgb(0, 0, 0)) << "layer 1 drawn opaque";
  }
  scrollCounter = 0;
}

TEST_F(Background, StageThreeDriftsItsLayersAndKeepsTheDriftAcrossRestarts) {
  SetScene(SceneId::Stage3);
  scrollCounter = 198;
  std::vector<int> seen;
  for (int k = 0; k < 4; ++k) {
    DrawStageBackground();
    seen.push_back(scrollCounter);
  }
  EXPECT_EQ(seen, (std::vector<int>{199, 200, 0, 1}));
  SetScene(SceneId::Stage3Boss);
  DrawStageBackground();
  EXPECT_EQ(scrollCounter, 2);
  SetScene(SceneId::Stage1);
  DrawStageBackground();
  EXPECT_EQ(scrollCounter, 2) << "other stages read it but never move it";
  scrollCounter = 0;
}

TEST_F(Background, LiftsOfTheVerticalKindThatAreActive) {
  liftCount = 3;
  world::lifts[0] = {static_cast<int>(LiftKind::Vertical), 100, 60, 48, 1, 0};
  world::lifts[1] = {static_cast<int>(LiftKind::Vertical), 100, 120, 48, 0, 0};  // inactive
  world::lifts[2] = {static_cast<int>(LiftKind::NoLift), 100, 180, 48, 1, 0};
  world::lifts[3] = {static_cast<int>(LiftKind::Vertical), 100, 200, 48, 1, 0};  // beyond liftCount
  cameraX = 20;
  cameraY = 10;
  DrawLifts();
  EXPECT_EQ(At(80, 50), Rgb(0, 200, 0)) << "top edge on the surface row";
  EXPECT_EQ(At(127, 59), Rgb(0, 200, 0));
  EXPECT_EQ(At(128, 50), Rgb(0, 0, 0));
  EXPECT_EQ(At(79, 50), Rgb(0, 0, 0));
  for (int y : {110, 170, 190}) EXPECT_EQ(At(90, y), Rgb(0, 0, 0)) << y;
  liftCount = 1000;  // a count beyond the table reads no further than it
  DrawLifts();
}

}  // namespace
