// PNG decoding of arbitrary bytes: it either decodes whole or fails, never reads outside.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kitcore::DecodedImage image;
  std::string error;
  if (kitcore::DecodePng(data, size, image, error) &&
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
    __builtin_trap();
  return 0;
}
