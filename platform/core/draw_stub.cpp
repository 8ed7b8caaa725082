// Placeholder drawing until the rasteriser lands: opaque boxes only.
#include <algorithm>

#include "platform/core/images.h"
#include "platform/core/picture.h"
#include "platform/draw.h"
#include "platform/text.h"

namespace kitcore {
void ReleaseAllImages() {}
void ResetDrawState() {}
}  // namespace kitcore

// Blend mode and brightness are accepted and ignored, so every draw here writes its colour as
// given.
int SetBlendMode(int, int) { return 0; }
int SetDrawBrightness(int, int, int) { return 0; }
// Each channel is clamped to 0..255 and packed as 0xAARRGGBB with full alpha: (300, -5, 16) gives
// 0xFFFF0010.
unsigned int GetColorValue(int r, int g, int b) {
  auto c = [](int v) { return static_cast<unsigned>(std::clamp(v, 0, 255)); };
  return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}
// Image calls fail with -1, since no load here ever hands out a handle.
int DrawImage(int, int, int, int) { return -1; }
int DrawImageMirrored(int, int, int, int) { return -1; }
int DrawImageStretched(int, int, int, int, int, int) { return -1; }
int DrawImageRotated(int, int, double, double, int, int, int) { return -1; }
// Corners are put in order, then clipped to the picture; x2 and y2 are exclusive, so (5, 5, 2, 2)
// fills columns and rows 2 to 4. The last argument is ignored and every rectangle is filled.
int DrawRectangle(int x1, int y1, int x2, int y2, unsigned int colour, int) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0), y1 = std::max(y1, 0);
  x2 = std::min(x2, kPictureWidth), y2 = std::min(y2, kPictureHeight);
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) kitcore::Picture()[y * kPictureWidth + x] = colour;
  return 0;
}
int DrawPoint(int x, int y, unsigned int colour) { return DrawRectangle(x, y, x + 1, y + 1, colour, 1); }
int LoadImageFile(const char*, int) { return -1; }
int LoadTileSheet(const char*, int, int, int, int, int, int*, int) { return -1; }
int GetImageSize(int, int*, int*) { return -1; }
int MakeOffscreenImage(int, int, int) { return -1; }
int CaptureScreenToImage(int, int, int, int, int) { return -1; }

// Text calls draw nothing and report success.
int SetTextSize(int) { return 0; }
int SetTextWeight(int) { return 0; }
int DrawPlainText(int, int, const char*, unsigned int, unsigned int) { return 0; }
int DrawFormattedText(int, int, unsigned int, const char*, ...) { return 0; }
