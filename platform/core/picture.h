// The one 320x240 picture every draw goes to, 0xAARRGGBB per pixel.
#pragma once
#include <cstdint>

#include "platform/draw.h"

namespace kitcore {
std::uint32_t* Picture();
void ClearPicture();
}  // namespace kitcore
