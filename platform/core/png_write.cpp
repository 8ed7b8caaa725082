/*
 * Hands the caller's pixels to libpng's simplified writer, which encodes and writes the whole file
 * in one call.
 */
#include "platform/core/png_write.h"

#include <png.h>

namespace kitcore {

bool WritePicturePng(const std::string& path, const std::uint32_t* pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  // On a little-endian machine each 0xAARRGGBB word lies in memory as B, G, R, A bytes.
  image.format = PNG_FORMAT_BGRA;
  bool ok = png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace kitcore
