// The row blends of blend_rows.h eight pixels at a time, built with AVX2. Only what comes after
// the switch below is built for AVX2: every header with anything of linkage comes before it, and
// all that comes after has internal linkage but Avx2Blends, which raster.cpp calls only where the
// processor has AVX2.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <immintrin.h>

#include "platform/core/draw_state.h"
#include "platform/core/image_store.h"
#include "platform/draw.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif

#include "platform/core/blend_rows.h"

namespace kitcore {
namespace {

struct Avx2 {
  using V = __m256i;
  static constexpr int kPixels = 8;
  static V Zero() { return _mm256_setzero_si256(); }
  static V Set32(std::uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
  static V Set16(unsigned x) { return _mm256_set1_epi16(static_cast<short>(x)); }
  static V Channels(unsigned r, unsigned g, unsigned b, unsigned a) {
    return _mm256_broadcastsi128_si256(Sse2::Channels(r, g, b, a));
  }
  static V Load(const std::uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static V LoadBackwards(const std::uint32_t* p) {
    return _mm256_permutevar8x32_epi32(Load(p - 7), _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
  }
  static void Store(std::uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static bool All(V mask) { return _mm256_movemask_epi8(mask) == -1; }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
  static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
  static V Equal32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
  static V Alpha(V pixels) { return _mm256_srli_epi32(pixels, 24); }
  static V Doubled32(V x) { return _mm256_or_si256(x, _mm256_slli_epi32(x, 16)); }
  static V UnpackLo8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
  static V UnpackHi8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
  static V UnpackLo32(V a, V b) { return _mm256_unpacklo_epi32(a, b); }
  static V UnpackHi32(V a, V b) { return _mm256_unpackhi_epi32(a, b); }
  static V PackU16(V a, V b) { return _mm256_packus_epi16(a, b); }
  static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
  static V Times256(V a) { return _mm256_slli_epi16(a, 8); }
  static V Mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
  static V MulHigh16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
  static V AddSaturated8(V a, V b) { return _mm256_adds_epu8(a, b); }
};

}  // namespace

const BlendTable& Avx2Blends() { return kBlends<Avx2>; }

}  // namespace kitcore

#if defined(__clang__)
#pragma clang attribute pop
#endif
