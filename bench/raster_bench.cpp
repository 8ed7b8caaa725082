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
  // edge is the pixel's distance to the nearest border. Alpha is 0 on the border, 128 one pixel in
  // and 255 further in. For example, x = 1, y = 5 in a 16x16 image gives min(1, 14, 5, 10) = 1, so
  // alpha 128. Without alpha every pixel gets 255.
  std::vector<std::uint32_t> pixels(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
      unsigned a = !withAlpha ? 255u : edge == 0 ? 0u : edge == 1 ? 128u : 255u;
      // Red comes from x * 7 and green from y * 5, each masked to a byte, and blue is fixed at
      // 0x40. This gives every row and column distinct values.
      pixels[y * w + x] = a << 24 | (x * 7 & 0xFF) << 16 | (y * 5 & 0xFF) << 8 | 0x40u;
    }
  return kitcore::AddImageFromPixels(pixels.data(), w, h);
}

// The constructor empties the image store and resets the draw state, so each benchmark starts with
// just these six handles. OursFixture adds its own four after it.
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

// Per the stage-frame comments below, mode 1 blends by alpha and mode 2 adds, with the second
// argument as the alpha. Mode 0 gets 0.
void SetMode(int mode) { SetBlendMode(mode, mode == 0 ? 0 : 160); }

void BM_Tile16(benchmark::State& s) {
  Images im;
  SetMode(static_cast<int>(s.range(0)));
  int i = 0;
  for (auto _ : s) {
    // With (i * 17) % 304 and (i * 13) % 224, the 16x16 tile always stays inside 320x240, because
    // 304 + 16 = 320 and 224 + 16 = 240.
    DrawImage((i * 17) % 304, (i * 13) % 224, im.tile, 1);
    ++i;
  }
  // The draw state is reset so that the blend mode set here does not leak into later benchmarks.
  kitcore::ResetDrawState();
  s.SetItemsProcessed(s.iterations());
}
BENCHMARK(BM_Tile16)->Arg(0)->Arg(1)->Arg(2);

void BM_Layer320x240(benchmark::State& s) {
  Images im;
  SetMode(static_cast<int>(s.range(0)));
  for (auto _ : s) DrawImage(0, 0, im.layer, 1);
  kitcore::ResetDrawState();
  // Items count pixels here: 320 * 240 = 76800 per draw.
  s.SetItemsProcessed(s.iterations() * 320 * 240);
}
BENCHMARK(BM_Layer320x240)->Arg(0)->Arg(1)->Arg(2);

void BM_LayerOpaque320x240(benchmark::State& s) {
  Images im;
  // The last argument 0 turns transparency off. No mode is set, so the reset state from Images
  // applies.
  for (auto _ : s) DrawImage(0, 0, im.opaqueLayer, 0);
  s.SetItemsProcessed(s.iterations() * 320 * 240);
}
BENCHMARK(BM_LayerOpaque320x240);

void BM_Rotated32x44(benchmark::State& s) {
  Images im;
  SetMode(1);
  double angle = 0;
  for (auto _ : s) {
    // The scale is 1.5, and the angle advances 0.05 radians per iteration.
    DrawImageRotated(160, 120, 1.5, angle, im.sprite, 1, 0);
    angle += 0.05;
  }
  kitcore::ResetDrawState();
}
BENCHMARK(BM_Rotated32x44);

// Ten beams of light added over the screen, as stage 4 hangs them: a 64x440 image, clear in its
// upper half and a soft cone in its lower, turned about its centre above the top edge, between
// -45 and +45 degrees.
int MakeBeam() {
  const int w = 64, h = 440;
  std::vector<std::uint32_t> pixels(w * h);
  // The upper half stays zero, i.e. fully clear. In the lower half, t runs from 0 towards 1, and
  // the half-width 4 + 28t grows from 4 towards the image's half-width of 32.
  for (int y = h / 2; y < h; ++y) {
    double t = (y - h / 2) / (h / 2.0), half = 4 + 28 * t;
    for (int x = 0; x < w; ++x) {
      double d = std::fabs(x + 0.5 - w / 2) / half;
      if (d >= 1) continue;
      // f falls off with the square of the distance from the centre column and dims by up to half
      // towards the bottom. For example, y = 330 gives t = 0.5 and half = 18. Then x = 31 gives d
      // ≈ 0.028, f ≈ 0.749 and alpha 191. Colour is scaled by the same f, so no channel exceeds
      // the alpha.
      double f = (1 - d * d) * (1 - 0.5 * t);
      auto a = static_cast<unsigned>(f * 255);
      pixels[y * w + x] = a << 24 | static_cast<unsigned>(255 * f) << 16 | static_cast<unsigned>(245 * f) << 8 |
                          static_cast<unsigned>(200 * f);
    }
  }
  return kitcore::AddImageFromPixels(pixels.data(), w, h);
}

void BM_TenBeams(benchmark::State& s) {
  Images im;
  int beam = MakeBeam();
  int frame = 0;
  for (auto _ : s) {
    for (int n = 0; n < 10; ++n) {
      // Each beam gets its own additive alpha, from 60 for n = 0 up to 114 for n = 9.
      SetBlendMode(2, 60 + 6 * n);
      // The integer part runs from -60 to 59, and multiplying by pi/240 gives -45 to just under
      // +45 degrees. For example, n = 0 on frame 0 gives -60, which is -pi/4.
      double angle = ((n * 23 + frame) % 120 - 60) * 3.14159265 / 240;
      DrawImageRotated(16 + 32 * n, -20, 1.0, angle, beam, 1, 0);
    }
    ++frame;
  }
  kitcore::ResetDrawState();
}
BENCHMARK(BM_TenBeams)->Unit(benchmark::kMicrosecond);

void BM_TextLine(benchmark::State& s) {
  kitcore::ResetDrawState();
  // One untimed draw before the loop keeps any first-call setup out of the measurement.
  DrawPlainText(0, 0, "warm", 0xFFFFFFFFu, 0);
  for (auto _ : s) DrawPlainText(33, 160, "※設定の変更を適用するには再起動してください。", 0xFFFFFFFFu, 0);
}
BENCHMARK(BM_TextLine);

void BM_FormattedHud(benchmark::State& s) {
  kitcore::ResetDrawState();
  int n = 0;
  for (auto _ : s)
    DrawFormattedText(4, 4, 0xFFFFFFFFu, "×%d :%2d/100 %02d:%02d:%02d", n % 9, n % 100, 1, 2, n % 60), ++n;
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
    // The picture is cleared each frame.
    kitcore::ClearPicture();
    // The layer is 500 wide and shifted left by at most 179, so its right edge is at 321 or more
    // and it always spans the 320-wide screen.
    DrawImage(-(frame % 180), 0, im.wideOpaque, 0);
    DrawImage(-(frame % 90), 0, im.wideLayer, 1);
    DrawImage(-(frame % 45), 0, im.wideLayer, 1);
    for (int n = 0; n < 300; ++n) DrawImage(16 * (n % 20), 16 * (n / 20), im.tile, 1);
    for (int n = 0; n < 40; ++n) {
      int x = (n * 37 + frame) % 300, y = (n * 53) % 200;
      if (n % 2)
        DrawImageMirrored(x, y, im.sprite, 1);
      else
        DrawImage(x, y, im.sprite, 1);
    }
    SetBlendMode(2, 200);
    for (int n = 0; n < 5; ++n) DrawImage(n * 60, 100, im.sprite, 1);
    SetBlendMode(1, 200);
    for (int n = 0; n < 2; ++n) DrawImageRotated(80 + 160 * n, 120, 1.0, frame * 0.1, im.sprite, 1, 0);
    SetBlendMode(1, 128);
    for (int n = 0; n < 10; ++n) DrawRectangle(n * 30, 200, n * 30 + 24, 236, 0xFF000000u, 1);
    // The blend mode goes back to 0 before the HUD text.
    SetBlendMode(0, 0);
    DrawFormattedText(4, 4, 0xFFFFFFFFu, "×%d :%2d/100", 3, frame % 100);
    // Reading the first pixel keeps the frame's drawing observable to the optimiser.
    benchmark::DoNotOptimize(kitcore::Picture()[0]);
    ++frame;
  }
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// The same draw lists through SDL2's own software renderer on a 320x240 surface, as a yardstick.
#include <SDL.h>

namespace {

enum class List { Alpha, Mirrored, Additive, Rotated, Boxes, Stage };

struct Item {
  int x, y, size;
};

// x runs from -10 to 289 and y from -10 to 209, so some draws cross the left and top edges. Sizes
// cycle 16, 32, 48 and 64. For example, n = 5 gives (175, 75) and size 32.
std::vector<Item> Items() {
  std::vector<Item> items;
  for (int n = 0; n < 100; ++n) items.push_back({(n * 97) % 300 - 10, (n * 61) % 220 - 10, 16 + 16 * (n % 4)});
  return items;
}

// Members are built in declaration order, so im empties the store before the four square sprites
// are added. it.size / 16 - 1 maps size 16 to sprites[0] and size 64 to sprites[3].
struct OursFixture {
  Images im;
  int sprites[4];
  OursFixture() {
    for (int k = 0; k < 4; ++k) sprites[k] = MakeImage(16 + 16 * k, 16 + 16 * k, true);
  }
  void Draw(List list, const std::vector<Item>& items, int frame) {
    switch (list) {
      case List::Alpha:
        SetBlendMode(1, 200);
        for (const Item& it : items) DrawImage(it.x, it.y, sprites[it.size / 16 - 1], 1);
        break;
      case List::Mirrored:
        SetBlendMode(1, 200);
        for (const Item& it : items) DrawImageMirrored(it.x, it.y, sprites[it.size / 16 - 1], 1);
        break;
      case List::Additive:
        SetBlendMode(2, 200);
        for (const Item& it : items) DrawImage(it.x, it.y, sprites[it.size / 16 - 1], 1);
        break;
      case List::Rotated:
        SetBlendMode(1, 200);
        for (const Item& it : items)
          DrawImageRotated(it.x, it.y, 0.5 + (it.size % 3), frame * 0.1 + it.x, sprites[it.size / 16 - 1], 1, 0);
        break;
      case List::Boxes:
        SetBlendMode(1, 128);
        for (const Item& it : items) DrawRectangle(it.x, it.y, it.x + it.size, it.y + it.size, 0xFF204080u, 1);
        break;
      case List::Stage: break;
    }
    // Every list ends with the blend mode back at 0.
    SetBlendMode(0, 0);
  }
};

struct SdlFixture {
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  SDL_Texture* sprites[4];
  SDL_Texture *tile, *sprite, *wideLayer, *wideOpaque;
  // The picture is made with MakeImage, so both renderers draw the same pixels. Its rows are
  // copied one by one into a packed buffer, then uploaded with a pitch of w * 4 bytes.
  SDL_Texture* Texture(int w, int h, bool withAlpha) {
    std::vector<std::uint32_t> pixels(w * h);
    int handle = MakeImage(w, h, withAlpha);
    const kitcore::ImageView* view = kitcore::FindImage(handle);
    for (int y = 0; y < h; ++y) std::copy(view->Row(y), view->Row(y) + w, pixels.begin() + y * w);
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(t, withAlpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    return t;
  }
  SdlFixture() {
    kitcore::ReleaseAllImages();
    surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    for (int k = 0; k < 4; ++k) sprites[k] = Texture(16 + 16 * k, 16 + 16 * k, true);
    tile = Texture(16, 16, true);
    sprite = Texture(32, 44, true);
    wideLayer = Texture(500, 240, true);
    wideOpaque = Texture(500, 240, false);
  }
  ~SdlFixture() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // Textures are shared between lists, so the blend mode and alpha modulation are set on every
  // call. RenderCopyEx is used only when there is a rotation or flip.
  void Blit(SDL_Texture* t, int x, int y, int w, int h, SDL_BlendMode mode, int alpha, double degrees = 0,
            SDL_RendererFlip flip = SDL_FLIP_NONE) {
    SDL_SetTextureBlendMode(t, mode);
    SDL_SetTextureAlphaMod(t, static_cast<Uint8>(alpha));
    SDL_Rect to{x, y, w, h};
    if (degrees != 0 || flip != SDL_FLIP_NONE)
      SDL_RenderCopyEx(renderer, t, nullptr, &to, degrees, nullptr, flip);
    else
      SDL_RenderCopy(renderer, t, nullptr, &to);
  }
  void Draw(List list, const std::vector<Item>& items, int frame) {
    for (const Item& it : items) {
      SDL_Texture* t = sprites[it.size / 16 - 1];
      switch (list) {
        case List::Alpha: Blit(t, it.x, it.y, it.size, it.size, SDL_BLENDMODE_BLEND, 200); break;
        case List::Mirrored:
          Blit(t, it.x, it.y, it.size, it.size, SDL_BLENDMODE_BLEND, 200, 0, SDL_FLIP_HORIZONTAL);
          break;
        case List::Additive: Blit(t, it.x, it.y, it.size, it.size, SDL_BLENDMODE_ADD, 200); break;
        case List::Rotated: {
          // The scale factors are the same as ours, truncated to whole pixels; for example, 48 *
          // 0.5 = 24. The rectangle is centred on the item's point, and 57.29578 converts radians
          // to degrees.
          int s = static_cast<int>(it.size * (0.5 + (it.size % 3)));
          Blit(t, it.x - s / 2, it.y - s / 2, s, s, SDL_BLENDMODE_BLEND, 200, (frame * 0.1 + it.x) * 57.29578);
          break;
        }
        case List::Boxes: {
          // The colour 0x20, 0x40, 0x80 at alpha 128 matches ours. SDL takes width and height
          // where DrawRectangle takes the far corner.
          SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
          SDL_SetRenderDrawColor(renderer, 0x20, 0x40, 0x80, 128);
          SDL_Rect r{it.x, it.y, it.size, it.size};
          SDL_RenderFillRect(renderer, &r);
          break;
        }
        case List::Stage: break;
      }
    }
  }
  // This repeats BM_StageFrame without the HUD text.
  void StageFrame(int frame) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    Blit(wideOpaque, -(frame % 180), 0, 500, 240, SDL_BLENDMODE_NONE, 255);
    Blit(wideLayer, -(frame % 90), 0, 500, 240, SDL_BLENDMODE_BLEND, 255);
    Blit(wideLayer, -(frame % 45), 0, 500, 240, SDL_BLENDMODE_BLEND, 255);
    for (int n = 0; n < 300; ++n) Blit(tile, 16 * (n % 20), 16 * (n / 20), 16, 16, SDL_BLENDMODE_BLEND, 255);
    for (int n = 0; n < 40; ++n)
      Blit(sprite, (n * 37 + frame) % 300, (n * 53) % 200, 32, 44, SDL_BLENDMODE_BLEND, 255, 0,
           n % 2 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    for (int n = 0; n < 5; ++n) Blit(sprite, n * 60, 100, 32, 44, SDL_BLENDMODE_ADD, 200);
    // Subtracting 16 and 22, half of 32x44, centres each rotated sprite on (80 + 160n, 120).
    for (int n = 0; n < 2; ++n)
      Blit(sprite, 80 + 160 * n - 16, 120 - 22, 32, 44, SDL_BLENDMODE_BLEND, 200, frame * 0.1 * 57.29578);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 128);
    for (int n = 0; n < 10; ++n) {
      // A 24x36 box matches our corners n * 30 to n * 30 + 24 and 200 to 236.
      SDL_Rect r{n * 30, 200, 24, 36};
      SDL_RenderFillRect(renderer, &r);
    }
  }
};

void BM_ListOurs(benchmark::State& s) {
  OursFixture f;
  auto items = Items();
  int frame = 0;
  // The frame counter affects only the rotated list.
  for (auto _ : s) f.Draw(static_cast<List>(s.range(0)), items, frame++);
}

void BM_ListSdl(benchmark::State& s) {
  SdlFixture f;
  auto items = Items();
  int frame = 0;
  for (auto _ : s) f.Draw(static_cast<List>(s.range(0)), items, frame++);
}

// Lists: 0 alpha, 1 mirrored, 2 additive, 3 rotated and scaled, 4 boxes at alpha 128; 100 draws of
// 16 to 64 pixels each.
BENCHMARK(BM_ListOurs)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
// DenseRange(0, 4) gives one run for each list from 0 to 4.
BENCHMARK(BM_ListSdl)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_StageFrameSdl(benchmark::State& s) {
  SdlFixture f;
  int frame = 0;
  for (auto _ : s) f.StageFrame(frame++);
}
// Five repetitions with aggregates only, as for BM_StageFrame, so the two stage frames compare
// directly.
BENCHMARK(BM_StageFrameSdl)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
