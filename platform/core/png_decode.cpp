#include <png.h>

#include <bit>
#include <new>

#include "platform/core/image_decode.h"
#include "platform/core/image_store.h"

static_assert(std::endian::native == std::endian::little,
              "BGRA bytes are read as 0xAARRGGBB words, which needs a little-endian machine");

namespace kitcore {

bool ImageSizeAllowed(std::uint32_t width, std::uint32_t height, std::size_t scratch, std::size_t maxBytes,
                      std::string& error) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) {
    error = "size " + size + " out of range";
    return false;
  }
  const std::size_t bytes = std::size_t{width} * height * sizeof(std::uint32_t);
  if (bytes > maxBytes || scratch > maxBytes - bytes) {
    error = size + " pixels take " + Mebibytes(bytes) +
            (scratch ? " and " + Mebibytes(scratch) + " more to decode" : std::string{}) + ", more than the " +
            Mebibytes(maxBytes) + " left for images";
    return false;
  }
  return true;
}

bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error,
               std::size_t maxBytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  if (!ImageSizeAllowed(image.width, image.height, 0, maxBytes, error)) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint32_t> pixels;
  try {
    pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  } catch (const std::bad_alloc&) {
    error = "out of memory";
    png_image_free(&image);
    return false;
  }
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

bool DecodeImage(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error,
                 std::size_t maxBytes) {
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 8 && std::equal(kPng, kPng + 8, data)) return DecodePng(data, size, out, error, maxBytes);
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
    return DecodeJpeg(data, size, out, error, maxBytes);
  error = "neither PNG nor JPEG";
  return false;
}

}  // namespace kitcore
