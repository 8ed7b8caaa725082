#include "rendering/stage_background.h"

#include <algorithm>

#include "platform/draw.h"
#include "rendering/screen.h"
#include "simulation/lifts.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "state/asset_tables.h"
#include "state/camera.h"
#include "state/run_values.h"

std::int32_t scrollCounter;

namespace {

// The pictures of a scene's back: three layers (backgroundImages) and a tile sheet.
struct BackLook {
  int layer[3];
  const int (*sheet)[kTileSheetCells];
};

// Every stage spaces its layers' copies by the widths of stage 1's pictures.
constexpr int kSpacingPictures[3] = {background_image::kStage1Back1, background_image::kStage1Back2,
                                     background_image::kStage1Back3};

// Stage 2 keeps its layer-3 picture in its second file, and its layer-2 picture in its third.
const BackLook* BackLookOf(int sceneValue) {
  using namespace background_image;
  static const BackLook stage1{{kStage1Back1, kStage1Back2, kStage1Back3}, &tileSheetStage1};
  static const BackLook stage2{{kStage2Back1, kStage2Back3, kStage2Back2}, &tileSheetStage2};
  static const BackLook stage3{{kStage3Back1, kStage3Back2, kStage3Back3}, &tileSheetStage3};
  static const BackLook stage4{{kStage4Back1, kStage4Back2, kStage4Back3}, &tileSheetStage4};
  static const BackLook* const byStage[] = {nullptr, &stage1, &stage2, &stage3, &stage4};
  return byStage[StageOfScene(sceneValue)];
}

// The tint of the layers; scenes without one keep what is in force (the pause menu's dimming).
void SetLayerTint(int sceneValue) {
  switch (static_cast<SceneId>(sceneValue)) {
    case SceneId::Stage1:
    case SceneId::Stage3Boss: SetDrawBrightness(200, 200, 255); break;
    case SceneId::Stage1Boss: SetDrawBrightness(128, 128, 128); break;
    case SceneId::Stage2:
    case SceneId::Stage2Boss: SetDrawBrightness(255, 255, 255); break;
    default: break;
  }
}

constexpr int kWrapStep = 500;

void DrawLayer(int image, int width, std::int64_t offset, int transparent) {
  int xs[kMaxLayerCopies];
  const int count = LayerCopyPositions(width, offset, xs);
  for (int k = 0; k < count; ++k) DrawImage(xs[k], 0, image, transparent);
}

}  // namespace

int LayerCopyPositions(int w, std::int64_t offset, int* xs) {
  if (w <= 0) return 0;
  int count = 0;
  std::int64_t rightEdge = INT64_MIN;
  for (int j = 0; j < 5; ++j) {
    std::int64_t x = static_cast<std::int64_t>(j) * w - offset;
    if (x + w < 0) x += (-(x + w) + kWrapStep - 1) / kWrapStep * kWrapStep;
    xs[count++] = SaturateToInt(x);
    rightEdge = std::max(rightEdge, x + w);
  }
  // Far along a stage the wrapped copies pile up on one another and leave the right of the
  // screen bare; fill it with further copies.
  while (rightEdge < kPictureWidth && count < kMaxLayerCopies) {
    xs[count++] = SaturateToInt(rightEdge);
    rightEdge += w;
  }
  return count;
}

TileWindow TileWindowAround(double x, double y) {
  const double col = x / 16;
  const double row = y / 16;
  TileWindow w;
  w.firstRow = row - 15 >= 0 ? TruncToInt(row - 15) : 0;
  w.endRow = mapRows >= row + 15 ? TruncToInt(row + 15) : mapRows;
  w.firstColumn = std::max(0, TruncToInt(col - 20));
  w.endColumn = mapColumns >= col + 20 ? TruncToInt(col + 20) : mapColumns;
  // The code table's own bounds, whatever the map size says.
  w.endRow = std::min(w.endRow, kTileCodeRows);
  w.endColumn = std::min(w.endColumn, kTileCodeColumns);
  return w;
}

void DrawStageBackground() {
  const PlayerState& p = world::player;
  const TileWindow window = TileWindowAround(p.x, p.y);
  SetLayerTint(scene);
  if (SceneIs(SceneId::Stage3) || SceneIs(SceneId::Stage3Boss)) {
    ++scrollCounter;
    if (scrollCounter > 200) scrollCounter = 0;
  }
  const bool timeStop = p.timeStopActive == 1;
  if (timeStop) SetBlendMode(10, 255);

  const BackLook* look = BackLookOf(scene);
  if (look) {
    const std::int64_t offsets[3] = {
        cameraX / 4,
        cameraX / 3 + scrollCounter / 2,
        cameraX / 2 + scrollCounter,
    };
    for (int k = 0; k < 3; ++k) {
      const ImageRecord* image = ImageAt(backgroundImages, look->layer[k]);
      DrawLayer(image->handle, backgroundImages[kSpacingPictures[k]].width, offsets[k], k == 0 ? 0 : 1);
    }
  }
  SetDrawBrightness(255, 255, 255);

  if (look) {
    // The window reaches well past the picture; tiles wholly outside it are not drawn at all.
    auto inSight = [](std::int64_t at, int limit) { return at > -kTileSize && at < limit; };
    for (int r = window.firstRow; r < window.endRow; ++r) {
      const std::int64_t y = std::int64_t{r} * kTileSize - cameraY;
      if (!inSight(y, kPictureHeight)) continue;
      for (int c = window.firstColumn; c < window.endColumn; ++c) {
        const std::int64_t x = std::int64_t{c} * kTileSize - cameraX;
        if (!inSight(x, kPictureWidth)) continue;
        const int cell = TileCell(*look->sheet, TileCodes[r][c]);
        if (cell == -1) continue;
        DrawImage(SaturateToInt(x), SaturateToInt(y), cell, 1);
      }
    }
  }
  if (timeStop) SetBlendMode(0, 0);
}

void DrawLifts() {
  const int lift = backgroundImages[background_image::kLift].handle;
  const int count = std::clamp<std::int32_t>(liftCount, 0, kLiftSlots);
  for (int i = 0; i < count; ++i) {
    const LiftRecord& l = world::lifts[i];
    if (l.active != 1 || l.kind != static_cast<std::int32_t>(LiftKind::Vertical)) continue;
    DrawImage(SaturateToInt(std::int64_t{l.x} - cameraX), SaturateToInt(std::int64_t{l.y} - cameraY), lift, 1);
  }
}
