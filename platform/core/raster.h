// The rasteriser's shared pieces, for the text code and for tests.
#pragma once
#include <cstdint>

namespace kitcore {

// Covers x <= px < x + width of row y with one colour (alpha 255) under the current blend mode
// and brightness; clipped to the picture.
void FillSpan(long long x, long long y, long long width, std::uint32_t colour);

// Where the processor has AVX2 (the default), rows are blended eight pixels at a time and turned
// draws sample four texels at a time with it; tests turn it off to check the SSE2 paths on the
// same machine. Both give the same pixels.
void UseAvx2WhereItExists(bool use);

// Text size and weight back to 11 and 1 (part of ResetDrawState).
void ResetTextState();

}  // namespace kitcore
