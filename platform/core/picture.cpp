/*
 * Owns the one picture buffer in static storage, handed out by Picture and reset to opaque black
 * by ClearPicture.
 */
#include "platform/core/picture.h"

#include <algorithm>
#include <iterator>

namespace kitcore {
namespace {
std::uint32_t picture[kPictureWidth * kPictureHeight];
}

std::uint32_t* Picture() { return picture; }

void ClearPicture() { std::fill(std::begin(picture), std::end(picture), 0xFF000000u); }
}  // namespace kitcore
