// PNG and JPEG decoding from memory into 0xAARRGGBB pixels (straight alpha; JPEG is opaque).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kitcore {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// Each gives false with a short reason when the bytes are not a whole image of its kind.
bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error);
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error);
// Chooses the decoder by the file's signature.
bool DecodeImage(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error);

}  // namespace kitcore
