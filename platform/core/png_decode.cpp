#include <png.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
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

namespace {

const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The ancillary chunks that libpng's simplified reader reads for the picture: transparency, colour
// space, background, and the significant bits, by which it reduces 16-bit samples to 8 (cICP and
// mDCV only in later versions of libpng). The others carry text, notes and private data that the
// game never reads; libpng would hold them until the picture is decoded, and a few kilobytes of
// compressed text can ask for gigabytes. Every critical chunk goes too, so that one libpng does not
// know still makes it refuse the file.
bool ChangesPixels(const std::uint8_t* type) {
  if ((type[0] & 0x20) == 0) return true;
  for (const char* kept : {"tRNS", "bKGD", "cHRM", "cICP", "gAMA", "iCCP", "mDCV", "sBIT", "sRGB"})
    if (std::memcmp(type, kept, 4) == 0) return true;
  return false;
}

std::uint32_t Be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// A chunk's length, type, data and check sum.
std::size_t ChunkEnd(const std::uint8_t* data, std::size_t at) { return at + 12 + Be32(data + at); }

// Walks the chunks from the signature to the end of the image data, and gives where that walk
// ended. A chunk that claims more bytes than the file holds is refused here, in libpng's own
// words: libpng takes (and clears) the memory a text chunk claims before it finds that the file
// ends. What follows the image data is no part of the picture: libpng reads no more of it than a
// chunk's header, to find that the data ended too soon. Bytes that are not a PNG's end the walk
// at 0, to be refused by libpng.
bool WalkChunks(const std::uint8_t* data, std::size_t size, std::size_t& walked, std::string& error) {
  walked = 0;
  if (size < 8 || !std::equal(kSignature, kSignature + 8, data)) return true;
  bool inData = false;
  for (walked = 8; walked < size; walked = ChunkEnd(data, walked)) {
    const bool isData = size - walked >= 8 && std::memcmp(data + walked + 4, "IDAT", 4) == 0;
    if (inData && !isData) return true;
    inData = isData;
    const std::uint32_t length = size - walked >= 4 ? Be32(data + walked) : 0;
    if (length > 0x7FFFFFFFu) {
      error = "PNG unsigned integer out of range";
      return false;
    }
    if (size - walked < 12 || length > size - walked - 12) {
      error = "read beyond end of data";
      return false;
    }
  }
  // Without image data libpng would read past the end looking for it, and say only that.
  if (!inData) error = "no image data";
  return inData;
}

// libpng reads the file through a stream that passes over the chunks not shown to it, so nothing
// is copied. Within the walked part the stream stands on a chunk's start whenever at == runEnd.
struct ChunkReader {
  const std::uint8_t* data;
  std::size_t size, walked;
  std::size_t at = 0, runEnd = 0;
};

ssize_t ReadChunks(void* cookie, char* to, std::size_t count) {
  auto& r = *static_cast<ChunkReader*>(cookie);
  std::size_t done = 0;
  while (done < count && r.at < r.size) {
    if (r.at == r.runEnd) {
      r.runEnd = r.at < r.walked ? ChunkEnd(r.data, r.at) : r.size;
      if (r.at < r.walked && !ChangesPixels(r.data + r.at + 4)) {
        r.at = r.runEnd;
        continue;
      }
    }
    const std::size_t n = std::min(count - done, r.runEnd - r.at);
    std::memcpy(to + done, r.data + r.at, n);
    r.at += n;
    done += n;
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error,
               std::size_t maxBytes) {
  ChunkReader reader{data, size, 0};
  if (!WalkChunks(data, size, reader.walked, error)) return false;
  reader.runEnd = std::min<std::size_t>(reader.walked, 8);  // the signature
  std::FILE* stream = fopencookie(&reader, "rb", cookie_io_functions_t{ReadChunks, nullptr, nullptr, nullptr});
  if (!stream) {
    error = "out of memory";
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const auto fail = [&](const std::string& why) {
    error = why;
    png_image_free(&image);
    std::fclose(stream);
    return false;
  };
  if (!png_image_begin_read_from_stdio(&image, stream)) return fail(image.message);
  // Shown no notes, libpng needs little besides the pixels: a few rows, and a colour profile of
  // at most 8 MB.
  if (!ImageSizeAllowed(image.width, image.height, 0, maxBytes, error)) return fail(error);
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint32_t> pixels;
  try {
    pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  }
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return fail(image.message);
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels = std::move(pixels);
  png_image_free(&image);
  std::fclose(stream);
  return true;
}

bool DecodeImage(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error,
                 std::size_t maxBytes) {
  if (size >= 8 && std::equal(kSignature, kSignature + 8, data)) return DecodePng(data, size, out, error, maxBytes);
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
    return DecodeJpeg(data, size, out, error, maxBytes);
  error = "neither PNG nor JPEG";
  return false;
}

}  // namespace kitcore
