// JPEG decoding of arbitrary bytes: it either decodes whole or fails, never reads outside, and never
// makes a picture larger than it was allowed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/image_decode.h"

// As the kit loads them, within a budget: no picture that passes it is made.
constexpr std::size_t kBudget = std::size_t{32} << 20;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kitcore::DecodedImage image;
  std::string error;
  if (kitcore::DecodeJpeg(data, size, image, error, kBudget)) {
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height ||
        image.pixels.size() * sizeof(std::uint32_t) > kBudget)
      __builtin_trap();
    for (std::uint32_t p : image.pixels)
      if (p >> 24 != 0xFF) __builtin_trap();
  }
  return 0;
}
