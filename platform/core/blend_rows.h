// Blending rows of pixels into the picture, written once for two widths of vector: four pixels at a
// time with SSE2 (part of every x86-64) and eight at a time with AVX2. raster.cpp builds it for
// SSE2; blend_rows_avx2.cpp builds it again with AVX2 switched on, and raster.cpp takes that one
// where the processor has AVX2. Every function here has internal linkage (but Avx2Blends, which
// only the AVX2 build defines) and the types have none of their own, so the two builds never stand
// in for each other; the headers below come in before AVX2 is switched on. Both give exactly the
// same pixels as Put, one pixel at a time.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <immintrin.h>

#include "platform/core/draw_state.h"
#include "platform/core/image_store.h"
#include "platform/draw.h"

namespace kitcore {

// Runs of n destination pixels from a source walked by step (1, -1, or 0 for one colour), in
// rows of the picture one under another, the source's rows pitch texels apart.
using RowFn = void (*)(std::uint32_t* d, const std::uint32_t* s, int n, int step, int rows, std::ptrdiff_t pitch);

// The rows of a transparent draw that blend only their runs of texels with any alpha (see
// ImageView::runs): rows one under another from the picture's row at to and the image's row at
// src, its columns seenFrom <= u < seenTo in sight, drawn from picture column x, mirrored or not.
struct RunsDraw {
  std::uint32_t* to;
  const std::uint32_t* src;
  std::ptrdiff_t pitch;
  const ColumnRun* runs;
  const int* rowRuns;  // the rows' first runs, and one past the last row's
  int rows;
  int x, width, seenFrom, seenTo;
  bool mirrored;
};
using RunsFn = void (*)(const RunsDraw& draw);

// One row of n pixels, n a whole number of groups of eight, from a source walked forwards whose
// alpha counts: the rows of turned draws, which are padded to whole groups.
using GroupsFn = void (*)(std::uint32_t* d, const std::uint32_t* s, int n);

// Every row function of a build, by blend mode (0, 1, 2 and 10 in that order), then by
// brightness, then by whether the source's alpha counts; the runs functions and the group
// functions by mode and brightness.
struct BlendTable {
  RowFn rows[4][2][2];
  RunsFn runs[4][2];
  GroupsFn groups[4][2];
};

// The functions built with AVX2 (blend_rows_avx2.cpp); only to be called where the processor
// has it.
const BlendTable& Avx2Blends();

namespace {

// round(x / 255) for x in 0..65535, without a division.
inline unsigned Div255(unsigned x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline std::uint32_t Brighten(std::uint32_t s) {
  unsigned r = Div255(((s >> 16) & 0xFF) * drawState.bright[0]);
  unsigned g = Div255(((s >> 8) & 0xFF) * drawState.bright[1]);
  unsigned b = Div255((s & 0xFF) * drawState.bright[2]);
  return r << 16 | g << 8 | b;
}

// One pixel. Red and blue share one 32-bit multiply (two 16-bit lanes that cannot carry into
// each other: 255 * 255 + 128 + 255 < 65536).
template <int Mode, bool Bright>
inline void Put(std::uint32_t* d, std::uint32_t s, unsigned alpha) {
  unsigned a = Mode == 0 ? alpha : Div255(drawState.param * alpha);
  if (a == 0) return;
  if (Mode == 10) s ^= 0x00FFFFFFu;
  if (Bright) s = Brighten(s);
  std::uint32_t dv = *d;
  if (Mode == 2) {
    std::uint32_t rb = (s & 0xFF00FFu) * a + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    std::uint32_t g = ((s >> 8) & 0xFFu) * a + 0x80u;
    g = (g + (g >> 8)) >> 8;
    std::uint32_t sumRb = (dv & 0xFF00FFu) + rb;
    sumRb = (sumRb | ((sumRb >> 8) & 0x010001u) * 0xFFu) & 0xFF00FFu;
    std::uint32_t sumG = std::min<std::uint32_t>(((dv >> 8) & 0xFFu) + g, 0xFFu);
    *d = 0xFF000000u | sumRb | sumG << 8;
  } else if (a == 255) {
    *d = 0xFF000000u | s;
  } else {
    unsigned na = 255 - a;
    std::uint32_t rb = (s & 0xFF00FFu) * a + (dv & 0xFF00FFu) * na + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    std::uint32_t g = ((s >> 8) & 0xFFu) * a + ((dv >> 8) & 0xFFu) * na + 0x80u;
    g = (g + (g >> 8)) >> 8;
    *d = 0xFF000000u | rb | g << 8;
  }
}

// The operations the blend needs on four pixels, one 32-bit lane each (or one 8-bit or 16-bit
// lane per channel). Unpacking and packing keep to each 128-bit half, in the AVX2 set as well,
// and the blend only ever packs what it unpacked, so pixels come back in their places.
struct Sse2 {
  using V = __m128i;
  static constexpr int kPixels = 4;
  static V Zero() { return _mm_setzero_si128(); }
  static V Set32(std::uint32_t x) { return _mm_set1_epi32(static_cast<int>(x)); }
  static V Set16(unsigned x) { return _mm_set1_epi16(static_cast<short>(x)); }
  // Per pixel, the 16-bit lanes blue, green, red and alpha.
  static V Channels(unsigned r, unsigned g, unsigned b, unsigned a) {
    auto s = [](unsigned x) { return static_cast<short>(x); };
    return _mm_setr_epi16(s(b), s(g), s(r), s(a), s(b), s(g), s(r), s(a));
  }
  static V Load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  // The pixels p[0], p[-1], ... in that order.
  static V LoadBackwards(const std::uint32_t* p) { return _mm_shuffle_epi32(Load(p - 3), _MM_SHUFFLE(0, 1, 2, 3)); }
  static void Store(std::uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static bool All(V mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }
  static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
  static V Equal32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
  static V Alpha(V pixels) { return _mm_srli_epi32(pixels, 24); }
  static V Doubled32(V x) { return _mm_or_si128(x, _mm_slli_epi32(x, 16)); }
  static V UnpackLo8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
  static V UnpackHi8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
  static V UnpackLo32(V a, V b) { return _mm_unpacklo_epi32(a, b); }
  static V UnpackHi32(V a, V b) { return _mm_unpackhi_epi32(a, b); }
  static V PackU16(V a, V b) { return _mm_packus_epi16(a, b); }
  static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
  static V Times256(V a) { return _mm_slli_epi16(a, 8); }
  static V Mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
  static V MulHigh16(V a, V b) { return _mm_mulhi_epu16(a, b); }
  static V AddSaturated8(V a, V b) { return _mm_adds_epu8(a, b); }
};

// round(x / 255) in each 16-bit lane, x <= 65407: (x + 128) * 257 >> 16, the same as Div255.
template <class O>
typename O::V Div255Lanes(typename O::V x) {
  return O::MulHigh16(O::Add16(x, O::Set16(128)), O::Set16(257));
}

// Channels times 16-bit lanes m, over 255.
template <class O>
typename O::V Scaled(typename O::V channels, typename O::V m) {
  return Div255Lanes<O>(O::Mul16(channels, m));
}

// s * a + d * (255 - a). Of one colour (Step 0), s * a is the same in every group and is worked
// out once; otherwise it is (s - d) * a + d * 256 - d, one multiply instead of two (the 16-bit
// lanes wrap in between, but the sum itself is at most 255 * 255, so it comes out exact).
template <class O, int Step>
typename O::V Mix(typename O::V s, typename O::V d, typename O::V a) {
  if (Step == 0) return O::Add16(O::Mul16(s, a), O::Mul16(d, O::Sub16(O::Set16(255), a)));
  return O::Add16(O::Mul16(O::Sub16(s, d), a), O::Sub16(O::Times256(d), d));
}

// Whole groups of O::kPixels pixels, to exactly the same results as Put. Returns how many pixels
// it did; the caller finishes the rest.
template <class O, int Mode, bool Bright, bool UseAlpha, int Step>
int BlendGroups(std::uint32_t* d, const std::uint32_t* s, int n) {
  using V = typename O::V;
  constexpr int k = O::kPixels;
  const V zero = O::Zero();
  const V opaque = O::Set32(0xFF000000u);
  const V full = O::Set32(255);
  const V param = O::Set32(drawState.param);
  const V bright = O::Channels(drawState.bright[0], drawState.bright[1], drawState.bright[2], 255);
  const V constant = O::Set32(Step == 0 ? *s : 0u);  // s may be past the end where n is 0
  int i = 0;
  for (; i + k <= n; i += k) {
    V src = Step == 0 ? constant : Step == 1 ? O::Load(s + i) : O::LoadBackwards(s - i);
    V a = UseAlpha ? O::Alpha(src) : full;
    if (Mode != 0) a = Div255Lanes<O>(O::Mul16(a, param));  // each product sits in a low half
    if (Mode == 10) src = O::Xor(src, O::Set32(0x00FFFFFFu));
    // Groups wholly at coverage 255, the usual case inside sprites, tiles and layers, show the
    // source alone (a coverage below full strength never comes to 255).
    if ((Mode == 0 && !UseAlpha) || ((Mode == 0 || Mode == 10) && O::All(O::Equal32(a, full)))) {
      if (Bright)
        src = O::PackU16(Scaled<O>(O::UnpackLo8(src, zero), bright), Scaled<O>(O::UnpackHi8(src, zero), bright));
      O::Store(d + i, O::Or(src, opaque));
      continue;
    }
    V none = O::Equal32(a, zero);
    if (O::All(none)) continue;
    V sLo = O::UnpackLo8(src, zero), sHi = O::UnpackHi8(src, zero);
    if (Bright) {
      sLo = Scaled<O>(sLo, bright);
      sHi = Scaled<O>(sHi, bright);
    }
    V a2 = O::Doubled32(a);
    V aLo = O::UnpackLo32(a2, a2), aHi = O::UnpackHi32(a2, a2);
    V dst = O::Load(d + i);
    V result;
    if (Mode == 2) {
      result = O::AddSaturated8(dst, O::PackU16(Scaled<O>(sLo, aLo), Scaled<O>(sHi, aHi)));
    } else {
      V dLo = O::UnpackLo8(dst, zero), dHi = O::UnpackHi8(dst, zero);
      result = O::PackU16(Div255Lanes<O>(Mix<O, Step>(sLo, dLo, aLo)), Div255Lanes<O>(Mix<O, Step>(sHi, dHi, aHi)));
    }
    result = O::Or(result, opaque);
    // Pixels at coverage 0 stay exactly as they were.
    O::Store(d + i, O::Or(O::And(none, dst), O::AndNot(none, result)));
  }
  return i;
}

template <class O, int Mode, bool Bright, bool UseAlpha>
int BlendGroups(std::uint32_t* d, const std::uint32_t* s, int n, int step) {
  if (step == 1) return BlendGroups<O, Mode, Bright, UseAlpha, 1>(d, s, n);
  if (step == -1) return BlendGroups<O, Mode, Bright, UseAlpha, -1>(d, s, n);
  return BlendGroups<O, Mode, Bright, UseAlpha, 0>(d, s, n);
}

// One row. Without UseAlpha every source pixel is opaque. O's groups first, then (where O is wider than
// four) one group of four, then pixel by pixel.
template <class O, int Mode, bool Bright, bool UseAlpha>
void BlendRow(std::uint32_t* d, const std::uint32_t* s, int n, int step) {
  if (Mode == 0 && !Bright && !UseAlpha && step == 1) {
    const typename O::V opaque = O::Set32(0xFF000000u);
    int i = 0;
    for (; i + O::kPixels <= n; i += O::kPixels) O::Store(d + i, O::Or(O::Load(s + i), opaque));
    for (; i < n; ++i) d[i] = s[i] | 0xFF000000u;
    return;
  }
  int done = BlendGroups<O, Mode, Bright, UseAlpha>(d, s, n, step);
  if constexpr (O::kPixels > Sse2::kPixels)
    if (n - done >= Sse2::kPixels)
      done += BlendGroups<Sse2, Mode, Bright, UseAlpha>(d + done, s + static_cast<long>(done) * step, n - done, step);
  s += static_cast<long>(done) * step;
  for (int i = done; i < n; ++i, s += step) {
    std::uint32_t p = *s;
    Put<Mode, Bright>(d + i, p & 0x00FFFFFFu, UseAlpha ? p >> 24 : 255u);
  }
}

// A row function: a block of rows, each blended as above, one call for a whole tile or layer.
template <class O, int Mode, bool Bright, bool UseAlpha>
void BlendRows(std::uint32_t* d, const std::uint32_t* s, int n, int step, int rows, std::ptrdiff_t pitch) {
  for (int r = 0; r < rows; ++r, d += kPictureWidth, s += pitch) BlendRow<O, Mode, Bright, UseAlpha>(d, s, n, step);
}

// A runs function.
template <class O, int Mode, bool Bright>
void BlendRuns(const RunsDraw& draw) {
  for (int r = 0; r < draw.rows; ++r) {
    std::uint32_t* line = draw.to + static_cast<std::ptrdiff_t>(r) * kPictureWidth;
    const std::uint32_t* texels = draw.src + r * draw.pitch;
    for (const ColumnRun* run = draw.runs + draw.rowRuns[r]; run != draw.runs + draw.rowRuns[r + 1]; ++run) {
      const int begin = std::max(run->begin, draw.seenFrom), end = std::min(run->end, draw.seenTo);
      if (begin >= end) continue;
      if (draw.mirrored)
        BlendRow<O, Mode, Bright, true>(line + (draw.x + draw.width - end), texels + end - 1, end - begin, -1);
      else
        BlendRow<O, Mode, Bright, true>(line + (draw.x + begin), texels + begin, end - begin, 1);
    }
  }
}

// A group function: the widest groups only, as eight pixels are one or two of them.
template <class O, int Mode, bool Bright>
void BlendWholeGroups(std::uint32_t* d, const std::uint32_t* s, int n) {
  static_assert(8 % O::kPixels == 0, "groups of eight are whole groups of O");
  BlendGroups<O, Mode, Bright, true, 1>(d, s, n);
}

// Every function of one build (see BlendTable).
template <class O>
constexpr BlendTable kBlends = {{{{BlendRows<O, 0, false, false>, BlendRows<O, 0, false, true>},
                                  {BlendRows<O, 0, true, false>, BlendRows<O, 0, true, true>}},
                                 {{BlendRows<O, 1, false, false>, BlendRows<O, 1, false, true>},
                                  {BlendRows<O, 1, true, false>, BlendRows<O, 1, true, true>}},
                                 {{BlendRows<O, 2, false, false>, BlendRows<O, 2, false, true>},
                                  {BlendRows<O, 2, true, false>, BlendRows<O, 2, true, true>}},
                                 {{BlendRows<O, 10, false, false>, BlendRows<O, 10, false, true>},
                                  {BlendRows<O, 10, true, false>, BlendRows<O, 10, true, true>}}},
                                {{BlendRuns<O, 0, false>, BlendRuns<O, 0, true>},
                                 {BlendRuns<O, 1, false>, BlendRuns<O, 1, true>},
                                 {BlendRuns<O, 2, false>, BlendRuns<O, 2, true>},
                                 {BlendRuns<O, 10, false>, BlendRuns<O, 10, true>}},
                                {{BlendWholeGroups<O, 0, false>, BlendWholeGroups<O, 0, true>},
                                 {BlendWholeGroups<O, 1, false>, BlendWholeGroups<O, 1, true>},
                                 {BlendWholeGroups<O, 2, false>, BlendWholeGroups<O, 2, true>},
                                 {BlendWholeGroups<O, 10, false>, BlendWholeGroups<O, 10, true>}}};

}  // namespace
}  // namespace kitcore
