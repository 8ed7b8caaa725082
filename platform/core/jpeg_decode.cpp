#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>

#include "platform/core/image_decode.h"
#include "platform/core/image_store.h"

namespace kitcore {
namespace {

// libjpeg's own error handler ends the process; ours jumps back to the decoder with the message.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

void OnMessage(j_common_ptr, int) {}

// A file of more than one scan (progressive, or its components apart) is decoded from a copy of
// every block's coefficients, which libjpeg holds for the whole picture: up to one and a half
// times what its pixels take. A file of one scan needs only a few rows at a time.
std::size_t CoefficientBytes(jpeg_decompress_struct& info) {
  if (!jpeg_has_multiple_scans(&info)) return 0;
  std::size_t bytes = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& component = info.comp_info[c];
    const auto roundUp = [](std::size_t n, std::size_t step) { return (n + step - 1) / step * step; };
    bytes += roundUp(component.width_in_blocks, component.h_samp_factor) *
             roundUp(component.height_in_blocks, component.v_samp_factor) * sizeof(JBLOCK);
  }
  return bytes;
}

}  // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error,
                std::size_t maxBytes) {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.emit_message = OnMessage;
  // Filled only after the last chance of a jump, so nothing with a destructor lives across it.
  std::uint32_t* volatile target = nullptr;
  DecodedImage decoded;
  if (setjmp(errors.jump)) {
    error = errors.message;
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (!ImageSizeAllowed(info.image_width, info.image_height, CoefficientBytes(info), maxBytes, error)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_BGRA;
  decoded.width = static_cast<int>(info.image_width);
  decoded.height = static_cast<int>(info.image_height);
  try {
    decoded.pixels.resize(static_cast<std::size_t>(decoded.width) * decoded.height);
  } catch (const std::bad_alloc&) {
    error = "out of memory";
    jpeg_destroy_decompress(&info);
    return false;
  }
  target = decoded.pixels.data();
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(target + static_cast<std::size_t>(info.output_scanline) * decoded.width);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  for (auto& p : decoded.pixels) p |= 0xFF000000u;
  out = std::move(decoded);
  return true;
}

}  // namespace kitcore
