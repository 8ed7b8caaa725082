#include <png.h>

#include <bit>

#include "platform/core/image_decode.h"
#include "platform/core/image_store.h"

static_assert(std::endian::native == std::endian::little,
              "BGRA bytes are read as 0xAARRGGBB words, which needs a little-endian machine");

namespace kitcore {

bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  if (image.width == 0 || image.height == 0 || image.width > kMaxImageSide ||
      image.height > kMaxImageSide) {
    error = "size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
            " out of range";
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels = std::move(pixels);
  png_image_free(&image);
  return true;
}

bool DecodeImage(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error) {
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 8 && std::equal(kPng, kPng + 8, data)) return DecodePng(data, size, out, error);
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
    return DecodeJpeg(data, size, out, error);
  error = "neither PNG nor JPEG";
  return false;
}

}  // namespace kitcore
