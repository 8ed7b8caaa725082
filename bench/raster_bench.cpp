// The rasteriser's operations, and whole frames built from them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/core/picture.h"
#include "platform/draw.h"
#include "platform/text.h"

namespace {

// Sprite-like pixels: a transparent border, a soft edge, an opaque middle.
int MakeImage(int w, int h, bool withAlpha) {
  std::vector<std::uint32_t> pixels(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
      unsigned a = !withAlpha ? 255u : edge == 0 ? 0u : edge == 1 ? 128u : 255u;
      pixels[y * w + x] = a << 24 | (x * 7 & 0xFF) << 16 | (y * 5 & 0xFF) << 8 | 0x40u;
    }
  return kitcore::AddImageFromPixels(pixels.data(), w, h);
}

struct Images {
  int tile, layer, opaqueLayer, wideLayer, wideOpaque, sprite;
  Images() {
    kitcore::ReleaseAllImages();
    kitcore::ResetDrawState();
    tile = MakeImage(16, 16, true);
    layer = MakeImage(320, 240, true);
    opaqueLayer = MakeImage(320, 240, false);
    wideLayer = MakeImage(500, 240, true);
    wideOpaque = MakeImage(500, 240, false);
    sprite = MakeImage(32, 44, true);
  }
};

void SetMode(int mode) { SetBlendMode(mode, mode == 0 ? 0 : 160); }

void BM_Tile16(benchmark::State& s) {
  Images im;
  SetMode(static_cast<int>(s.range(0)));
  int i = 0;
  for (auto _ : s) {
    DrawImage((i * 17) % 304, (i * 13) % 224, im.tile, 1);
    ++i;
  }
  kitcore::ResetDrawState();
  s.SetItemsProcessed(s.iterations());
}
BENCHMARK(BM_Tile16)->Arg(0)->Arg(1)->Arg(2);

void BM_Layer320x240(benchmark::State& s) {
  Images im;
  SetMode(static_cast<int>(s.range(0)));
  for (auto _ : s) DrawImage(0, 0, im.layer, 1);
  kitcore::ResetDrawState();
  s.SetItemsProcessed(s.iterations() * 320 * 240);
}
BENCHMARK(BM_Layer320x240)->Arg(0)->Arg(1)->Arg(2);

void BM_LayerOpaque320x240(benchmark::State& s) {
  Images im;
  for (auto _ : s) DrawImage(0, 0, im.opaqueLayer, 0);
  s.SetItemsProcessed(s.iterations() * 320 * 240);
}
BENCHMARK(BM_LayerOpaque320x240);

void BM_Rotated32x44(benchmark::State& s) {
  Images im;
  SetMode(1);
  double angle = 0;
  for (auto _ : s) {
    DrawImageRotated(160, 120, 1.5, angle, im.sprite, 1, 0);
    angle += 0.05;
  }
  kitcore::ResetDrawState();
}
BENCHMARK(BM_Rotated32x44);

void BM_TextLine(benchmark::State& s) {
  kitcore::ResetDrawState();
  DrawPlainText(0, 0, "warm", 0xFFFFFFFFu, 0);
  for (auto _ : s) DrawPlainText(33, 160, "※設定の変更を適用するには再起動してください。", 0xFFFFFFFFu, 0);
}
BENCHMARK(BM_TextLine);

void BM_FormattedHud(benchmark::State& s) {
  kitcore::ResetDrawState();
  int n = 0;
  for (auto _ : s) DrawFormattedText(4, 4, 0xFFFFFFFFu, "×%d :%2d/100 %02d:%02d:%02d", n % 9, n % 100, 1, 2, n % 60), ++n;
}
BENCHMARK(BM_FormattedHud);

// A screen covered by 300 tiles of 16x16 (20 x 15), with transparency on.
void BM_ScreenOf300Tiles(benchmark::State& s) {
  Images im;
  for (auto _ : s)
    for (int n = 0; n < 300; ++n) DrawImage(16 * (n % 20), 16 * (n / 20), im.tile, 1);
}
BENCHMARK(BM_ScreenOf300Tiles)->Unit(benchmark::kMicrosecond);

// A busy stage frame: one opaque and two alpha 500x240 layers, 300 tiles, 40 sprites of 32x44
// (half mirrored), 5 additive and 2 rotated sprites, 10 boxes at alpha 128 and a HUD line.
void BM_StageFrame(benchmark::State& s) {
  Images im;
  int frame = 0;
  for (auto _ : s) {
    kitcore::ClearPicture();
    DrawImage(-(frame % 180), 0, im.wideOpaque, 0);
    DrawImage(-(frame % 90), 0, im.wideLayer, 1);
    DrawImage(-(frame % 45), 0, im.wideLayer, 1);
    for (int n = 0; n < 300; ++n) DrawImage(16 * (n % 20), 16 * (n / 20), im.tile, 1);
    for (int n = 0; n < 40; ++n) {
      int x = (n * 37 + frame) % 300, y = (n * 53) % 200;
      if (n % 2) DrawImageMirrored(x, y, im.sprite, 1);
      else DrawImage(x, y, im.sprite, 1);
    }
    SetBlendMode(2, 200);
    for (int n = 0; n < 5; ++n) DrawImage(n * 60, 100, im.sprite, 1);
    SetBlendMode(1, 200);
    for (int n = 0; n < 2; ++n) DrawImageRotated(80 + 160 * n, 120, 1.0, frame * 0.1, im.sprite, 1, 0);
    SetBlendMode(1, 128);
    for (int n = 0; n < 10; ++n) DrawRectangle(n * 30, 200, n * 30 + 24, 236, 0xFF000000u, 1);
    SetBlendMode(0, 0);
    DrawFormattedText(4, 4, 0xFFFFFFFFu, "×%d :%2d/100", 3, frame % 100);
    benchmark::DoNotOptimize(kitcore::Picture()[0]);
    ++frame;
  }
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
