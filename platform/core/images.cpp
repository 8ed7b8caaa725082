// Loading, cutting, measuring and capturing images; the handle table behind them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/image_decode.h"
#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/core/picture.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/log.h"

namespace kitcore {
namespace {

// Handle n is images[n - 1]; handles are never reused while the kit runs.
std::vector<ImageView> images;
MemoryBudget budget{kImageBudget};

// Loads a file's picture, within what is left of the budget, and hands it to add, which makes its
// images and gives a handle or 0. When memory runs out on the way, the table and the budget are as
// they were before: a picture that cannot be had is a file that failed, never the end of the game.
// -1 after a line in the log when the file cannot be loaded.
template <class Add>
int LoadPicture(const char* path, Add add) {
  const std::size_t firstNew = images.size(), usedBefore = budget.used;
  std::string error;
  try {
    std::vector<std::uint8_t> bytes;
    DecodedImage decoded;
    // The file's bytes are held only while it decodes, so one larger than what is left of the
    // budget would pass it on its own: it is refused by its size, unread. The budget counts the
    // pixels and what their decode needs besides, which the header tells before either is made.
    const WholeFile file = ReadWholeFile(ResolveDataPath(path), budget.Left(), bytes);
    if (file.read != FileRead::Read) {
      error = FileRefusal(file, budget.Left(), "images");
    } else if (DecodeImage(bytes.data(), bytes.size(), decoded, error, budget.Left())) {
      bytes = {};
      budget.Take(decoded.pixels.size() * sizeof(std::uint32_t));
      auto store = std::make_shared<PixelStore>();
      store->width = decoded.width;
      store->height = decoded.height;
      store->pixels = std::move(decoded.pixels);
      return add(std::move(store));
    }
  } catch (const std::bad_alloc&) {
    images.erase(images.begin() + static_cast<std::ptrdiff_t>(firstNew), images.end());
    budget.used = usedBefore;
    error = "out of memory";
  }
  LogLine("image: cannot load %s (%s)", path, error.c_str());
  return -1;
}

}  // namespace

void ClassifyRows(ImageView& view) {
  // A gap shorter than this costs less to blend through than to step over.
  constexpr int kShortestGap = 16;
  static_assert(kShortestGap > 2 * 3, "runs widened by up to three texels on both sides stay apart");
  view.rows.resize(static_cast<std::size_t>(view.height));
  view.runs.clear();
  view.rowRuns.assign(static_cast<std::size_t>(view.height) + 1, 0);
  // Per row, the first and one past the last column with any alpha.
  std::vector<int> firsts(static_cast<std::size_t>(view.height)), ends(static_cast<std::size_t>(view.height));
  int top = -1, last = -1;
  for (int r = 0; r < view.height; ++r) {
    view.rowRuns[r] = static_cast<int>(view.runs.size());
    const std::uint32_t* row = view.Row(r);
    std::uint32_t all = 0xFFFFFFFFu, any = 0;
    for (int i = 0; i < view.width; ++i) all &= row[i], any |= row[i];
    view.rows[r] = (all >> 24) == 0xFF ? RowAlpha::Opaque : (any >> 24) == 0 ? RowAlpha::Clear : RowAlpha::Mixed;
    if (view.rows[r] == RowAlpha::Clear) continue;
    auto clear = [&](int i) { return (row[i] >> 24) == 0; };
    for (int i = 0; i < view.width;) {
      while (i < view.width && clear(i)) ++i;
      if (i == view.width) break;
      int begin = i;
      for (;;) {
        while (i < view.width && !clear(i)) ++i;
        int gap = i;
        while (gap < view.width && clear(gap)) ++gap;
        if (gap == view.width || gap - i >= kShortestGap) break;
        i = gap;
      }
      if (static_cast<int>(view.runs.size()) == view.rowRuns[r]) firsts[r] = begin;
      ends[r] = i;
      // Rows are blended four texels at a time: a run of whole groups of four, where the row has
      // room, leaves no texel to be done alone. Gaps between runs are too wide for two to meet.
      int pad = -(i - begin) & 3, end = std::min(i + pad, view.width);
      view.runs.push_back(ColumnRun{std::max(begin - (pad - (end - i)), 0), end});
    }
    if (top < 0) top = r;
    last = r;
  }
  view.rowRuns[view.height] = static_cast<int>(view.runs.size());
  view.seen = Silhouette{};
  if (top < 0) return;
  // Each side is the straight line through its ends in the first and last rows, moved out until
  // every texel's square lies inside.
  Silhouette& s = view.seen;
  s.top = top;
  s.bottom = last + 1;
  s.leftSlope = last > top ? static_cast<double>(firsts[last] - firsts[top]) / (last - top) : 0.0;
  s.rightSlope = last > top ? static_cast<double>(ends[last] - ends[top]) / (last - top) : 0.0;
  s.left = INFINITY;
  s.right = -INFINITY;
  for (int r = top; r <= last; ++r) {
    if (view.rows[r] == RowAlpha::Clear) continue;
    s.left = std::min(s.left, firsts[r] - s.leftSlope * (r - top) - std::max(0.0, s.leftSlope));
    s.right = std::max(s.right, ends[r] - s.rightSlope * (r - top) - std::min(0.0, s.rightSlope));
  }
}

int AddImage(std::shared_ptr<PixelStore> store, int x, int y, int width, int height) {
  images.push_back(ImageView{std::move(store), x, y, width, height, {}, {}, {}, {}});
  ClassifyRows(images.back());
  return static_cast<int>(images.size());
}

int AddImageFromPixels(const std::uint32_t* pixels, int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return -1;
  auto store = std::make_shared<PixelStore>();
  store->width = width;
  store->height = height;
  store->pixels.assign(static_cast<std::size_t>(width) * height, 0u);
  if (pixels) std::copy(pixels, pixels + store->pixels.size(), store->pixels.begin());
  return AddImage(std::move(store), 0, 0, width, height);
}

ImageView* FindImage(int handle) {
  if (handle < 1 || static_cast<std::size_t>(handle) > images.size()) return nullptr;
  return &images[static_cast<std::size_t>(handle) - 1];
}

MemoryBudget& ImageBudget() { return budget; }

void ReleaseAllImages() {
  images.clear();
  budget = MemoryBudget{kImageBudget};
}

}  // namespace kitcore

using kitcore::FindImage;

int LoadImageFile(const char* path, int) {
  if (!path) return -1;
  return kitcore::LoadPicture(path, [](std::shared_ptr<kitcore::PixelStore> store) {
    const int width = store->width, height = store->height;
    return kitcore::AddImage(std::move(store), 0, 0, width, height);
  });
}

int LoadTileSheet(const char* path, int count, int perRow, int rows, int cellWidth, int cellHeight, int* handles, int) {
  if (!path || !handles || count <= 0 || perRow <= 0 || rows <= 0 || cellWidth <= 0 || cellHeight <= 0) {
    LogLine("image: tile sheet %s asked with a bad layout", path ? path : "(null)");
    return -1;
  }
  return kitcore::LoadPicture(path, [&](std::shared_ptr<kitcore::PixelStore> store) {
    // A sheet smaller than its grid gives its whole cells; the others get 0, which draws nothing,
    // so a short sheet behaves like missing tiles rather than reading outside the picture. The
    // handles are written only once every cell is made.
    std::vector<int> cells(static_cast<std::size_t>(count));
    int whole = 0;
    for (int n = 0; n < count; ++n) {
      long long column = n % perRow, row = n / perRow;
      long long x = column * cellWidth, y = row * cellHeight;
      bool inside = row < rows && x + cellWidth <= store->width && y + cellHeight <= store->height;
      cells[n] = inside ? kitcore::AddImage(store, static_cast<int>(x), static_cast<int>(y), cellWidth, cellHeight) : 0;
      whole += inside ? 1 : 0;
    }
    std::copy(cells.begin(), cells.end(), handles);
    if (whole < count)
      LogLine("image: tile sheet %s (%dx%d) holds %d of its %d cells", path, store->width, store->height, whole, count);
    return 0;
  });
}

int GetImageSize(int image, int* width, int* height) {
  const kitcore::ImageView* view = FindImage(image);
  if (!view) return -1;
  if (width) *width = view->width;
  if (height) *height = view->height;
  return 0;
}

int MakeOffscreenImage(int width, int height, int) {
  // Zero pixels have alpha 0, so an image never captured into draws nothing.
  return kitcore::AddImageFromPixels(nullptr, width, height);
}

int CaptureScreenToImage(int x1, int y1, int x2, int y2, int image) {
  kitcore::ImageView* view = FindImage(image);
  if (!view || x1 < 0 || y1 < 0 || x1 >= x2 || y1 >= y2 || x2 > kPictureWidth || y2 > kPictureHeight ||
      view->width != x2 - x1 || view->height != y2 - y1)
    return -1;
  const std::uint32_t* picture = kitcore::Picture();
  for (int row = 0; row < view->height; ++row) {
    const std::uint32_t* from = picture + (y1 + row) * kPictureWidth + x1;
    std::uint32_t* to = view->MutableRow(row);
    // Captured pixels are opaque: the game draws them back with transparency on.
    for (int i = 0; i < view->width; ++i) to[i] = from[i] | 0xFF000000u;
  }
  kitcore::ClassifyRows(*view);
  return 0;
}

int GetImagePixels(int image, std::uint32_t* pixels) {
  const kitcore::ImageView* view = FindImage(image);
  if (!view || !pixels) return -1;
  for (int row = 0; row < view->height; ++row)
    std::copy_n(view->Row(row), view->width, pixels + static_cast<std::size_t>(row) * view->width);
  return 0;
}

int SetImagePixels(int image, const std::uint32_t* pixels) {
  kitcore::ImageView* view = FindImage(image);
  if (!view || !pixels) return -1;
  for (int row = 0; row < view->height; ++row)
    std::copy_n(pixels + static_cast<std::size_t>(row) * view->width, view->width, view->MutableRow(row));
  kitcore::ClassifyRows(*view);
  return 0;
}
