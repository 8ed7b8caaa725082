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

// Each gives false with a short reason when the bytes are not a whole image of its kind, or when
// its pixels, with what their decode needs besides, would take more than maxBytes (told by the
// header, before either is allocated).
bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error,
               std::size_t maxBytes = SIZE_MAX);
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error,
                std::size_t maxBytes = SIZE_MAX);
// Chooses the decoder by the file's signature.
bool DecodeImage(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error,
                 std::size_t maxBytes = SIZE_MAX);
// The decoders' check of a header's size: each side within 1..kMaxImageSide, the pixels and the
// scratch bytes their decode takes besides within maxBytes. False with the reason otherwise.
bool ImageSizeAllowed(std::uint32_t width, std::uint32_t height, std::size_t scratch, std::size_t maxBytes,
                      std::string& error);

}  // namespace kitcore
