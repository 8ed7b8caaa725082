// The kit's table of images. A handle names a rectangle of a shared pixel store, so the cells of
// a tile sheet are images of their own without copies.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/memory_budget.h"

namespace kitcore {

// Pixels are 0xAARRGGBB with straight (not premultiplied) alpha.
struct PixelStore {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// What a row of an image holds, so that draws can copy or skip whole rows.
enum class RowAlpha : std::uint8_t { Clear, Mixed, Opaque };

// Where the texels with any alpha lie, so that draws that leave clear texels unseen can skip the
// rest: every point (u, v) of such a texel's square [u, u + 1] x [v, v + 1] has top <= v <= bottom
// and left + leftSlope * (v - top) <= u <= right + rightSlope * (v - top). Empty (top == bottom)
// when every texel is clear.
struct Silhouette {
  int top = 0, bottom = 0;
  double left = 0, leftSlope = 0;
  double right = 0, rightSlope = 0;
};

// Columns begin <= u < end of one row.
struct ColumnRun {
  int begin, end;
};

struct ImageView {
  std::shared_ptr<PixelStore> store;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::vector<RowAlpha> rows;  // kept up to date by AddImage and by every write into the image
  Silhouette seen;             // likewise
  // Likewise: runs of columns, left to right and apart, that hold every texel of their row with any
  // alpha, so that draws that leave clear texels unseen can blend only these. Short gaps and a few
  // clear texels at the ends stay inside a run. Row r's runs are runs[rowRuns[r]] up to
  // runs[rowRuns[r + 1]].
  std::vector<ColumnRun> runs;
  std::vector<int> rowRuns;

  const std::uint32_t* Row(int row) const {
    return store->pixels.data() + static_cast<std::size_t>(y + row) * store->width + x;
  }
  std::uint32_t* MutableRow(int row) {
    return store->pixels.data() + static_cast<std::size_t>(y + row) * store->width + x;
  }
};

// Decoders refuse anything wider or taller: nothing the game loads comes near, and a corrupt
// header must not make us allocate gigabytes.
inline constexpr int kMaxImageSide = 8192;

// The pixels of every image loaded from a file, together, over a run. The game's own pictures
// take about 9 MiB; this leaves room for a data folder whose pictures take almost thirty times as
// much, and keeps a folder of the largest pictures the decoders take (256 MiB each) from taking
// the machine's memory.
inline constexpr std::size_t kImageBudget = std::size_t{256} << 20;
// What is left of it; every image is given back when the kit lets go of them all.
MemoryBudget& ImageBudget();

// Looks at every row of the image again after its pixels changed (rows, seen and the runs).
void ClassifyRows(ImageView& view);
// A new handle (1, 2, ...) for a rectangle of a store; the rectangle must lie inside it.
int AddImage(std::shared_ptr<PixelStore> store, int x, int y, int width, int height);
// A new image holding a copy of the pixels; -1 for a size outside 1..kMaxImageSide.
int AddImageFromPixels(const std::uint32_t* pixels, int width, int height);
// The image behind a handle, or null for 0, -1 and every handle not handed out.
ImageView* FindImage(int handle);

}  // namespace kitcore
