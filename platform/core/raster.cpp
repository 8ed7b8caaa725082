// The software rasteriser: every draw lands in the one 320x240 picture. The pixel rules are
// written down in platform/draw.h.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <immintrin.h>

#include "platform/core/backend.h"
#include "platform/core/blend_rows.h"
#include "platform/core/draw_state.h"
#include "platform/core/image_store.h"
#include "platform/core/images.h"
#include "platform/core/picture.h"
#include "platform/core/raster.h"
#include "platform/draw.h"

namespace kitcore {

DrawState drawState;

namespace {

// Whether the processor has AVX2; tests may turn it off (see raster.h).
bool useAvx2 = __builtin_cpu_supports("avx2");

// The functions of the processor's widest blend; tests may choose the SSE2 ones (see raster.h).
const BlendTable* blends = useAvx2 ? &Avx2Blends() : &kBlends<Sse2>;

// The blend mode's place in BlendTable. Full strength alpha blending is mode 0's rule.
int ModeIndex() {
  switch (drawState.mode) {
    case 1: return drawState.param == 255 ? 0 : 1;
    case 2: return 2;
    case 10: return 3;
    default: return 0;
  }
}

bool Tinted() { return drawState.bright[0] != 255 || drawState.bright[1] != 255 || drawState.bright[2] != 255; }

RowFn PickRow(bool useAlpha) { return blends->rows[ModeIndex()][Tinted()][useAlpha]; }

// Modes other than 0 draw nothing at parameter 0.
bool DrawsNothing() { return drawState.mode != 0 && drawState.param == 0; }

std::uint32_t* PictureAt(long long x, long long y) { return Picture() + y * kPictureWidth + x; }

struct Span {
  long long begin, end;  // clipped, begin <= end
};

Span Clip(long long from, long long to, long long limit) {
  long long b = std::max<long long>(from, 0), e = std::min<long long>(to, limit);
  return Span{b, std::max(b, e)};
}

long long FloorDiv(long long a, long long b) {
  long long q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Source column or row for each covered pixel of a stretch from p1 to p2 (either order), sampled
// at pixel centres: floor((p + 0.5 - p1) * size / (p2 - p1)), which also mirrors reversed corners.
void StretchIndexes(long long p1, long long p2, int size, Span span, int* out) {
  long long den = 2 * (p2 - p1);
  for (long long p = span.begin; p < span.end; ++p) {
    long long u = FloorDiv((2 * (p - p1) + 1) * size, den);
    out[p - span.begin] = static_cast<int>(std::clamp<long long>(u, 0, size - 1));
  }
}

// A turned and scaled image seen from the picture: for the pixel centre at offset (dx, dy) from
// the centre of the turn it shows the texel at
//   sx = dx * a + dy * b + width / 2,   sy = dy * a - dx * b + height / 2,
// where a and b are the cosine and the sine over the scale. The terms of dx are worked out once
// per column, and every pixel adds them to its row's terms in the same order, so each pixel gets
// the same doubles wherever it is evaluated, two at a time or alone.
class TurnedImage {
 public:
  TurnedImage(const ImageView& view, double a, double b, bool mirror)
      : view_(view), a_(a), b_(b), halfW_(view.width / 2.0), halfH_(view.height / 2.0), mirror_(mirror),
        base_(view.Row(0)), pitch_(view.store->width) {}

  // The columns x0 <= px < x1 and the rows y0 <= py < y1 the turn may cover, the rows to be set one
  // after another from y0. With skipClear, rows skip the columns whose texels are surely clear.
  void SetBox(int cx, int cy, long long x0, long long x1, long long y0, long long y1, bool skipClear) {
    PlaceSides(cx, cy, x0, x1, y0, y1, skipClear);
    SortSides();
  }

  // The columns of row py whose pixel centres fall inside the image (and, when skipping, may show
  // a texel with any alpha). Inside the image is one run of columns, as sx and sy each only rise
  // or only fall along a row, rounding included.
  Span SetRow(long long py) {
    double dy = static_cast<double>(py) + 0.5 - cy_;
    dyA_ = dy * a_;
    dyB_ = dy * b_;
    const double row = static_cast<double>(py - y0_);
    for (const Side* e = flats_; e != flats_ + flatCount_; ++e)
      if (e->at + row * e->step < 0) return Span{0, 0};
    // Two sides at a time, with no branch on their slopes: the greatest column where a side begins
    // and the least where one ends. Where a side's column is not a number, both keep the bound
    // they had, as std::max(low, at) and std::min(high, at) would.
    const __m128d rows = _mm_set1_pd(row);
    __m128d low = _mm_setzero_pd(), high = _mm_set1_pd(static_cast<double>(x1_ - x0_ - 1));
    for (int i = 0; i < lowCount_; i += 2)
      low = _mm_max_pd(_mm_add_pd(_mm_load_pd(lowAt_ + i), _mm_mul_pd(rows, _mm_load_pd(lowStep_ + i))), low);
    for (int i = 0; i < highCount_; i += 2)
      high = _mm_min_pd(_mm_add_pd(_mm_load_pd(highAt_ + i), _mm_mul_pd(rows, _mm_load_pd(highStep_ + i))), high);
    const double first = _mm_cvtsd_f64(_mm_max_sd(_mm_unpackhi_pd(low, low), low));
    const double last = _mm_cvtsd_f64(_mm_min_sd(_mm_unpackhi_pd(high, high), high));
    // Rounded outwards; both are at least 0 when kept, so the conversions round down.
    if (!(first <= last)) return Span{0, 0};
    long long begin = x0_ + static_cast<long long>(first), end = x0_ + static_cast<long long>(last) + 1;
    while (begin < end && !Inside(begin)) ++begin;
    while (end > begin && !Inside(end - 1)) --end;
    return begin < end ? Span{begin, end} : Span{0, 0};
  }

  // The texels for n pixels of the row from column px on, all inside the image, four at a time
  // with Avx2 (only where the processor has it), else two. Up to three entries of out past n may
  // be overwritten.
  template <bool Avx2>
  __attribute__((always_inline)) void Sample(long long px, int n, std::uint32_t* out) const {
    const int c = static_cast<int>(px - x0_);
    if constexpr (Avx2)
      SampleFours(c, n, out);
    else
      SamplePairs(c, n, out);
  }

 private:
  // From column x0 + c on. Texel offsets are v * pitch + u, with one multiply-add of 16-bit halves.
  static_assert(kMaxImageSide < 32768, "texel coordinates and the pitch fit 16 bits");

  void SamplePairs(int c, int n, std::uint32_t* out) const {
    // Locals, as the stores to out could otherwise alias the members.
    const std::uint32_t* base = base_;
    const bool mirror = mirror_;
    const __m128i pitch = _mm_set1_epi32(1 | pitch_ << 16);
    const __m128i lastColumn = _mm_set1_epi32(view_.width - 1);
    const __m128d dyA = _mm_set1_pd(dyA_), dyB = _mm_set1_pd(dyB_);
    const __m128d halfW = _mm_set1_pd(halfW_), halfH = _mm_set1_pd(halfH_);
    // Two pixels at a time: each pair's coordinates stay in the low lanes where the conversions
    // leave them, with no shuffles between.
    auto offsets = [&](int i) {
      __m128d sx = _mm_add_pd(_mm_add_pd(_mm_loadu_pd(dxA_ + c + i), dyB), halfW);
      __m128d sy = _mm_add_pd(_mm_sub_pd(dyA, _mm_loadu_pd(dxB_ + c + i)), halfH);
      __m128i u = _mm_cvttpd_epi32(sx), v = _mm_cvttpd_epi32(sy);
      if (mirror) u = _mm_sub_epi32(lastColumn, u);
      __m128i at = _mm_madd_epi16(_mm_or_si128(u, _mm_slli_epi32(v, 16)), pitch);
      return static_cast<std::uint64_t>(_mm_cvtsi128_si64(at));
    };
    int i = 0;
    for (; i + 2 <= n; i += 2) {
      std::uint64_t pair = offsets(i);
      out[i] = base[static_cast<std::uint32_t>(pair)];
      out[i + 1] = base[pair >> 32];
    }
    if (i < n) out[i] = base[static_cast<std::uint32_t>(offsets(i))];
  }

  // The same four pixels at a time, the doubles worked out by the same operations in the same
  // order. The texels are fetched by plain loads: on the processor we timed, one gather of four
  // took longer than four loads.
  __attribute__((target("avx2"))) void SampleFours(int c, int n, std::uint32_t* out) const {
    const std::uint32_t* base = base_;
    const bool mirror = mirror_;
    const __m128i pitch = _mm_set1_epi32(1 | pitch_ << 16);
    const __m128i lastColumn = _mm_set1_epi32(view_.width - 1);
    const __m256d dyA = _mm256_set1_pd(dyA_), dyB = _mm256_set1_pd(dyB_);
    const __m256d halfW = _mm256_set1_pd(halfW_), halfH = _mm256_set1_pd(halfH_);
    const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
    for (int i = 0; i < n; i += 4) {
      __m256d sx = _mm256_add_pd(_mm256_add_pd(_mm256_loadu_pd(dxA_ + c + i), dyB), halfW);
      __m256d sy = _mm256_add_pd(_mm256_sub_pd(dyA, _mm256_loadu_pd(dxB_ + c + i)), halfH);
      __m128i u = _mm256_cvttpd_epi32(sx), v = _mm256_cvttpd_epi32(sy);
      if (mirror) u = _mm_sub_epi32(lastColumn, u);
      __m128i at = _mm_madd_epi16(_mm_or_si128(u, _mm_slli_epi32(v, 16)), pitch);
      // Past the last pixel, where the coordinates mean nothing, the image's first texel is fetched
      // instead.
      if (i + 4 > n) at = _mm_and_si128(at, _mm_cmpgt_epi32(_mm_set1_epi32(n - i), lanes));
      const std::uint64_t lo = static_cast<std::uint64_t>(_mm_cvtsi128_si64(at));
      const std::uint64_t hi = static_cast<std::uint64_t>(_mm_extract_epi64(at, 1));
      const __m128i texels =
          _mm_setr_epi32(static_cast<int>(base[static_cast<std::uint32_t>(lo)]), static_cast<int>(base[lo >> 32]),
                         static_cast<int>(base[static_cast<std::uint32_t>(hi)]), static_cast<int>(base[hi >> 32]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), texels);
    }
  }

  // Sets the sides of the image and, when skipping, of its silhouette (see SetBox).
  void PlaceSides(int cx, int cy, long long x0, long long x1, long long y0, long long y1, bool skipClear) {
    x0_ = x0;
    x1_ = x1;
    y0_ = y0;
    cy_ = cy;
    // And three columns beyond, which the last pair or group of four works out but never uses.
    for (long long px = x0; px < x1 + 3; ++px) {
      double dx = static_cast<double>(px) + 0.5 - cx;
      dxA_[px - x0] = dx * a_;
      dxB_[px - x0] = dx * b_;
    }
    // Along a row, sx and sy are straight lines in the column, and from row to row they move by b
    // and a. Every side below keeps the columns c (counted from x0) where
    // ku * sx + kv * sy + k >= -margin, and so is a straight line in the row as well.
    double dy0 = static_cast<double>(y0) + 0.5 - cy;
    double sx0 = dxA_[0] + dy0 * b_ + halfW_, sy0 = dy0 * a_ - dxB_[0] + halfH_;
    // A margin of 0 stands for one column (one texel for a side along the rows).
    auto side = [&](double ku, double kv, double k, double margin) {
      Side e;
      e.slope = ku * a_ - kv * b_;
      if (margin == 0) margin = e.slope != 0 ? std::fabs(e.slope) : 1;
      double at = ku * sx0 + kv * sy0 + k + margin, atStep = ku * b_ + kv * a_;
      if (e.slope != 0) {
        // The column where the side crosses row y0, and its move per row.
        e.at = -at / e.slope;
        e.step = -atStep / e.slope;
      } else {
        e.at = at;
        e.step = atStep;
      }
      return e;
    };
    // The image, give or take a pixel: the test per pixel then settles both ends.
    sides_[0] = side(1, 0, 0, 0);
    sides_[1] = side(-1, 0, view_.width, 0);
    sides_[2] = side(0, 1, 0, 0);
    sides_[3] = side(0, -1, view_.height, 0);
    seenSides_ = 0;
    if (!skipClear) return;
    // Far away or huge, a margin would not cover the rounding: nothing is skipped then. sx and sy
    // are largest in a corner of the box.
    double dy1 = static_cast<double>(y1 - 1) + 0.5 - cy;
    double corners[] = {sx0,
                        sy0,
                        dxA_[x1 - x0 - 1] + dy0 * b_,
                        dxA_[0] + dy1 * b_,
                        dxA_[x1 - x0 - 1] + dy1 * b_,
                        dy0 * a_ - dxB_[x1 - x0 - 1],
                        dy1 * a_ - dxB_[0],
                        dy1 * a_ - dxB_[x1 - x0 - 1],
                        a_,
                        b_};
    for (double v : corners)
      if (!(std::fabs(v) < 1 << 20)) return;
    // The silhouette (turned round with a mirror, which shows at sx the texel whose square holds
    // width - sx), loosened by a margin far above the rounding of sx, sy and these lines.
    Silhouette s = view_.seen;
    if (mirror_)
      s = Silhouette{s.top, s.bottom, view_.width - s.right, -s.rightSlope, view_.width - s.left, -s.leftSlope};
    constexpr double kMargin = 1.0 / 1024;
    sides_[4] = side(0, 1, -s.top, kMargin);
    sides_[5] = side(0, -1, s.bottom, kMargin);
    sides_[6] = side(1, -s.leftSlope, s.leftSlope * s.top - s.left, kMargin * (1 + std::fabs(s.leftSlope)));
    sides_[7] = side(-1, s.rightSlope, s.right - s.rightSlope * s.top, kMargin * (1 + std::fabs(s.rightSlope)));
    seenSides_ = 4;
  }

  // The sides by what they bound: the first column (a positive slope), the last (a negative one) or
  // whole rows (none); the first two in pairs, the place left in a pair standing for no bound.
  void SortSides() {
    std::fill_n(lowAt_, 8, -HUGE_VAL);
    std::fill_n(highAt_, 8, HUGE_VAL);
    std::fill_n(lowStep_, 8, 0.0);
    std::fill_n(highStep_, 8, 0.0);
    lowCount_ = highCount_ = flatCount_ = 0;
    for (const Side* e = sides_; e != sides_ + 4 + seenSides_; ++e)
      if (e->slope > 0)
        lowAt_[lowCount_] = e->at, lowStep_[lowCount_++] = e->step;
      else if (e->slope < 0)
        highAt_[highCount_] = e->at, highStep_[highCount_++] = e->step;
      else
        flats_[flatCount_++] = *e;
  }

  // A bound on the columns of the rows (see SetBox): with a slope, the column at + step * row past
  // which (up for a positive slope, down for a negative one) the side is kept; without, the side
  // is kept in the rows where at + step * row >= 0.
  struct Side {
    double slope, at, step;
  };
  // At column x0 + c of the current row.
  double SourceX(long long c) const { return dxA_[c] + dyB_ + halfW_; }
  double SourceY(long long c) const { return dyA_ - dxB_[c] + halfH_; }
  bool Inside(long long px) const {
    double sx = SourceX(px - x0_), sy = SourceY(px - x0_);
    return sx >= 0 && sx < view_.width && sy >= 0 && sy < view_.height;
  }

  const ImageView& view_;
  double a_, b_, halfW_, halfH_;
  bool mirror_;
  const std::uint32_t* base_;
  int pitch_;
  // The image's four sides, then (seenSides_ of them) the silhouette's; and the same sorted
  // (see SortSides).
  Side sides_[8];
  int seenSides_ = 0;
  alignas(16) double lowAt_[8], lowStep_[8], highAt_[8], highStep_[8];
  Side flats_[8];
  int lowCount_ = 0, highCount_ = 0, flatCount_ = 0;
  long long x0_ = 0, x1_ = 0, y0_ = 0;
  int cy_ = 0;
  double dyA_ = 0, dyB_ = 0;
  double dxA_[kPictureWidth + 4], dxB_[kPictureWidth + 4];
};

// The rows y0 <= py < y1 of a turned draw (its box set), each sampled, then blended by the draw's
// group function: in whole groups of eight, the blend's widest, so that no row ends in a narrower
// group or pixel by pixel.
template <bool Avx2>
__attribute__((always_inline)) inline void DrawTurnedRows(TurnedImage& turn, long long y0, long long y1,
                                                          bool transparent, GroupsFn blend) {
  constexpr int kGroup = 8;
  std::uint32_t samples[kPictureWidth + kGroup - 1];  // room for clearing a group's worth past the end
  for (long long py = y0; py < y1; ++py) {
    Span span = turn.SetRow(py);
    if (span.begin == span.end) continue;
    // Padded on the right (or at the picture's edge, the left) with clear samples, which leave
    // their pixels as they were.
    int n = static_cast<int>(span.end - span.begin), padded = (n + kGroup - 1) & ~(kGroup - 1);
    long long from = std::min<long long>(span.begin, kPictureWidth - padded);
    int lead = static_cast<int>(span.begin - from);
    std::fill_n(samples, kGroup - 1, 0u);
    turn.Sample<Avx2>(span.begin, n, samples + lead);
    if (!transparent)
      for (int i = lead; i < lead + n; ++i) samples[i] |= 0xFF000000u;
    std::fill_n(samples + lead + n, kGroup - 1, 0u);
    blend(PictureAt(from, py), samples, padded);
  }
}

// The same built for AVX2, the sampling in line; only where the processor has it.
__attribute__((target("avx2"))) void DrawTurnedRowsAvx2(TurnedImage& turn, long long y0, long long y1, bool transparent,
                                                        GroupsFn blend) {
  DrawTurnedRows<true>(turn, y0, y1, transparent, blend);
}

int DrawImageAt(int x, int y, int image, int transparent, bool mirrored) {
  backend::HoldWhileInactive();
  const ImageView* view = FindImage(image);
  if (!view) return -1;
  if (DrawsNothing()) return 0;
  Span cols = Clip(x, static_cast<long long>(x) + view->width, kPictureWidth);
  Span rows = Clip(y, static_cast<long long>(y) + view->height, kPictureHeight);
  if (cols.begin == cols.end || rows.begin == rows.end) return 0;
  // Rows known to be wholly opaque take the cheaper rule without alpha; wholly clear ones are skipped.
  RowFn opaqueRow = PickRow(false), mixedRow = PickRow(transparent != 0);
  int n = static_cast<int>(cols.end - cols.begin);
  int firstColumn = static_cast<int>(cols.begin - x);
  // The image's columns in sight: mirrored, picture column p shows column width - 1 - (p - x).
  int seenFrom = mirrored ? view->width - firstColumn - n : firstColumn, seenTo = seenFrom + n;
  // From the first row in sight on; locals, as the stores through row could otherwise alias them.
  const int firstRow = static_cast<int>(rows.begin - y), count = static_cast<int>(rows.end - rows.begin);
  const RowAlpha* kinds = view->rows.data() + firstRow;
  const int* rowRuns = view->rowRuns.data() + firstRow;
  const std::uint32_t* src = view->Row(firstRow);
  const std::ptrdiff_t pitch = view->store->width;
  std::uint32_t* to = PictureAt(0, rows.begin);
  // Where a whole row in sight starts, in the picture and in the image.
  const long long wholeTo = cols.begin;
  const int wholeFrom = mirrored ? view->width - 1 - firstColumn : firstColumn, step = mirrored ? -1 : 1;
  RunsDraw draw{nullptr, nullptr, pitch, view->runs.data(), nullptr, 0, x, view->width, seenFrom, seenTo, mirrored};
  const RunsFn mixedRuns = blends->runs[ModeIndex()][Tinted()];
  for (int r = 0; r < count;) {
    // Rows one after another that blend the same way go in one call: whole rows, each by the
    // rule of its kind, or, in a transparent draw, rows with clear texels by their runs only.
    const bool whole = !transparent || kinds[r] == RowAlpha::Opaque;
    int end = r + 1;
    if (whole) {
      RowFn rule = kinds[r] == RowAlpha::Opaque ? opaqueRow : mixedRow;
      while (end < count && (kinds[end] == RowAlpha::Opaque ? opaqueRow : mixedRow) == rule) ++end;
      rule(to + r * kPictureWidth + wholeTo, src + r * pitch + wholeFrom, n, step, end - r, pitch);
    } else {
      while (end < count && kinds[end] != RowAlpha::Opaque) ++end;
      draw.to = to + r * kPictureWidth;
      draw.src = src + r * pitch;
      draw.rowRuns = rowRuns + r;
      draw.rows = end - r;
      mixedRuns(draw);
    }
    r = end;
  }
  return 0;
}

}  // namespace

void FillSpan(long long x, long long y, long long width, std::uint32_t colour) {
  if (y < 0 || y >= kPictureHeight || width <= 0 || DrawsNothing()) return;
  Span cols = Clip(x, x + width, kPictureWidth);
  if (cols.begin == cols.end) return;
  std::uint32_t source = colour | 0xFF000000u;
  PickRow(false)(PictureAt(cols.begin, y), &source, static_cast<int>(cols.end - cols.begin), 0, 1, 0);
}

void UseAvx2WhereItExists(bool use) {
  useAvx2 = use && __builtin_cpu_supports("avx2");
  blends = useAvx2 ? &Avx2Blends() : &kBlends<Sse2>;
}

void ResetDrawState() {
  drawState = DrawState{};
  ResetTextState();
}

}  // namespace kitcore

using kitcore::FindImage;
using kitcore::ImageView;

int SetBlendMode(int mode, int param) {
  if (mode != 0 && mode != 1 && mode != 2 && mode != 10) return -1;
  kitcore::drawState.mode = mode;
  kitcore::drawState.param = static_cast<unsigned>(std::clamp(param, 0, 255));
  return 0;
}

int SetDrawBrightness(int r, int g, int b) {
  kitcore::drawState.bright[0] = static_cast<unsigned>(std::clamp(r, 0, 255));
  kitcore::drawState.bright[1] = static_cast<unsigned>(std::clamp(g, 0, 255));
  kitcore::drawState.bright[2] = static_cast<unsigned>(std::clamp(b, 0, 255));
  return 0;
}

unsigned int GetColorValue(int r, int g, int b) {
  auto c = [](int v) { return static_cast<unsigned>(std::clamp(v, 0, 255)); };
  return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}

int DrawImage(int x, int y, int image, int transparent) {
  return kitcore::DrawImageAt(x, y, image, transparent, false);
}

int DrawImageMirrored(int x, int y, int image, int transparent) {
  return kitcore::DrawImageAt(x, y, image, transparent, true);
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent) {
  using namespace kitcore;
  backend::HoldWhileInactive();
  const ImageView* view = FindImage(image);
  if (!view) return -1;
  if (x1 == x2 || y1 == y2 || DrawsNothing()) return 0;
  Span cols = Clip(std::min(x1, x2), std::max(x1, x2), kPictureWidth);
  Span rows = Clip(std::min(y1, y2), std::max(y1, y2), kPictureHeight);
  if (cols.begin == cols.end || rows.begin == rows.end) return 0;
  int us[kPictureWidth], vs[kPictureHeight];
  StretchIndexes(x1, x2, view->width, cols, us);
  StretchIndexes(y1, y2, view->height, rows, vs);
  int n = static_cast<int>(cols.end - cols.begin);
  std::uint32_t opaque = transparent ? 0u : 0xFF000000u;
  RowFn row = PickRow(true);
  std::uint32_t samples[kPictureWidth];
  for (long long py = rows.begin; py < rows.end; ++py) {
    const std::uint32_t* src = view->Row(vs[py - rows.begin]);
    for (int i = 0; i < n; ++i) samples[i] = src[us[i]] | opaque;
    row(PictureAt(cols.begin, py), samples, n, 1, 1, 0);
  }
  return 0;
}

int DrawImageRotated(int cx, int cy, double scale, double angle, int image, int transparent, int mirror) {
  using namespace kitcore;
  backend::HoldWhileInactive();
  const ImageView* view = FindImage(image);
  if (!view) return -1;
  if (!std::isfinite(scale) || !std::isfinite(angle) || !(scale > 0)) return 0;
  if (DrawsNothing()) return 0;
  double cs = std::cos(angle), sn = std::sin(angle);
  // Quarter turns come out exact, so odd-sized images keep whole edges at 90 and 270 degrees.
  if (std::fabs(cs) < 1e-12) cs = 0, sn = std::copysign(1.0, sn);
  if (std::fabs(sn) < 1e-12) sn = 0, cs = std::copysign(1.0, cs);
  double halfW = view->width / 2.0, halfH = view->height / 2.0;
  double extentX = (std::fabs(halfW * cs) + std::fabs(halfH * sn)) * scale + 1;
  double extentY = (std::fabs(halfW * sn) + std::fabs(halfH * cs)) * scale + 1;
  // Written so that an overflow to infinity falls back to the picture's edge.
  double left = cx - extentX, right = cx + extentX, top = cy - extentY, bottom = cy + extentY;
  long long x0 = left > 0 ? static_cast<long long>(std::min(left, 320.0)) : 0;
  long long x1 = right < kPictureWidth ? static_cast<long long>(std::max(right, 0.0)) + 1 : kPictureWidth;
  long long y0 = top > 0 ? static_cast<long long>(std::min(top, 240.0)) : 0;
  long long y1 = bottom < kPictureHeight ? static_cast<long long>(std::max(bottom, 0.0)) + 1 : kPictureHeight;
  x1 = std::min<long long>(x1, kPictureWidth);
  y1 = std::min<long long>(y1, kPictureHeight);
  if (x0 >= x1 || y0 >= y1) return 0;
  // Clear texels leave the picture as it was only when the draw takes the texels' alpha.
  if (transparent && view->seen.top == view->seen.bottom) return 0;
  TurnedImage turn{*view, cs / scale, sn / scale, mirror != 0};
  turn.SetBox(cx, cy, x0, x1, y0, y1, transparent != 0);
  const GroupsFn blend = blends->groups[ModeIndex()][Tinted()];
  if (useAvx2)
    DrawTurnedRowsAvx2(turn, y0, y1, transparent != 0, blend);
  else
    DrawTurnedRows<false>(turn, y0, y1, transparent != 0, blend);
  return 0;
}

int DrawRectangle(int x1, int y1, int x2, int y2, unsigned int colour, int filled) {
  using kitcore::FillSpan;
  backend::HoldWhileInactive();
  long long left = std::min(x1, x2), right = std::max(x1, x2);
  long long top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (left == right || top == bottom) return 0;
  if (filled) {
    long long from = std::max(top, 0LL), to = std::min<long long>(bottom, kPictureHeight);
    for (long long y = from; y < to; ++y) FillSpan(left, y, right - left, colour);
    return 0;
  }
  // The outline of the same box, each pixel drawn once.
  FillSpan(left, top, right - left, colour);
  if (bottom - top > 1) FillSpan(left, bottom - 1, right - left, colour);
  long long from = std::max(top + 1, 0LL), to = std::min<long long>(bottom - 1, kPictureHeight);
  for (long long y = from; y < to; ++y) {
    FillSpan(left, y, 1, colour);
    if (right - left > 1) FillSpan(right - 1, y, 1, colour);
  }
  return 0;
}

int DrawPoint(int x, int y, unsigned int colour) {
  backend::HoldWhileInactive();
  kitcore::FillSpan(x, y, 1, colour);
  return 0;
}
