// Writes 0xAARRGGBB pixels as an 8-bit RGBA PNG, for tests and tools.
#pragma once
#include <cstdint>
#include <string>

namespace kitcore {
bool WritePicturePng(const std::string& path, const std::uint32_t* pixels, int width, int height);
}
