// The kit's text: IPAGothic through FreeType, monochrome with hinting, glyphs cached as runs of
// set pixels so a frame of menu text costs a few span fills per glyph row.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/raster.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/text.h"

namespace kitcore {
namespace {

constexpr int kDefaultSize = 11;
constexpr int kDefaultWeight = 1;
constexpr int kMaxSize = 256;
constexpr int kMaxWeight = 9;

struct Run {
  short dx, dy, length;
};

struct Glyph {
  int advance = 0;
  std::vector<Run> runs;  // relative to the pen on the baseline
};

struct Font {
  bool tried = false;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int activeSize = 0;
};

Font font;
int textSize = kDefaultSize;
int textWeight = kDefaultWeight;
std::unordered_map<std::uint64_t, Glyph> glyphs;
std::unordered_map<int, int> ascenders;  // by size

// Why a font could not be had, for the log: memory that ran out must not read as a missing font.
std::string Why(int error) { return error == ENOMEM ? "out of memory" : files::Why(error); }

std::string WhyFreeType(FT_Error error) {
  if (error == FT_Err_Out_Of_Memory) return "out of memory";
  if (error == FT_Err_Unknown_File_Format) return "not a font FreeType reads";
  return "FreeType error " + std::to_string(error);
}

std::string AskFontconfig() {
  std::string path;
  std::FILE* p = popen("fc-match -f '%{file}' 'IPAGothic:lang=ja' 2>/dev/null", "r");
  if (!p) {
    LogLine("text: cannot ask fontconfig for a font: %s", Why(errno).c_str());
    return path;
  }
  char buffer[1024];
  std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, p);
  pclose(p);
  path.assign(buffer, n);
  return path;
}

// The kit maps the file itself: FreeType, given a path it cannot map, goes on to look for the font
// in other places and then reports a file it cannot read. A file that is not there is no failure
// (another place may have the font); anything else is told in the log and sets failed.
bool TryFace(const std::string& path, bool& failed) {
  if (path.empty()) return false;
  // Through the guarded open, so a pipe or a device by the font's name cannot hold the game.
  files::OpenedFile opened = files::OpenForReading(path);
  struct stat info;
  void* base = MAP_FAILED;
  if (opened.file && fstat(opened.file.get(), &info) == 0)
    base = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, opened.file.get(), 0);
  const int error = opened.file ? errno : opened.error;
  opened.file.Close();  // the mapping stays
  if (base == MAP_FAILED) {
    if (error == ENOENT) return false;
    LogLine("text: cannot open font %s: %s", path.c_str(), Why(error).c_str());
    failed = true;
    return false;
  }
  // The face reads the mapping for the rest of the run.
  const FT_Error faceError = FT_New_Memory_Face(font.library, static_cast<const FT_Byte*>(base),
                                                static_cast<FT_Long>(info.st_size), 0, &font.face);
  if (faceError != 0) {
    munmap(base, static_cast<std::size_t>(info.st_size));
    font.face = nullptr;
    LogLine("text: cannot open font %s: %s", path.c_str(), WhyFreeType(faceError).c_str());
    failed = true;
    return false;
  }
  LogLine("text: font %s", path.c_str());
  return true;
}

FT_Face OpenFont() {
  if (font.tried) return font.face;
  font.tried = true;
  if (const FT_Error error = FT_Init_FreeType(&font.library); error != 0) {
    LogLine("text: FreeType did not start: %s; text draws nothing", WhyFreeType(error).c_str());
    return nullptr;
  }
  // The fixed places of the Debian font package first; fontconfig only when neither is there.
  bool failed = false;
  if (TryFace("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", failed) ||
      TryFace("/usr/share/fonts/truetype/fonts-japanese-gothic.ttf", failed) || TryFace(AskFontconfig(), failed))
    return font.face;
  LogLine(failed ? "text: no IPAGothic font could be opened; text draws nothing"
                 : "text: no IPAGothic font found; text draws nothing");
  return nullptr;
}

bool UseSize(FT_Face face, int size) {
  if (font.activeSize == size) return true;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return false;
  font.activeSize = size;
  ascenders.emplace(size, static_cast<int>(face->size->metrics.ascender >> 6));
  return true;
}

Glyph Rasterise(FT_Face face, char32_t code, int weight) {
  Glyph glyph;
  FT_UInt index = FT_Get_Char_Index(face, code);
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) return glyph;
  FT_GlyphSlot slot = face->glyph;
  if (weight > 1 && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Embolden(&slot->outline, (weight - 1) * 16);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return glyph;
  glyph.advance = static_cast<int>(slot->advance.x >> 6);
  const FT_Bitmap& bm = slot->bitmap;
  for (unsigned r = 0; r < bm.rows; ++r) {
    const unsigned char* line = bm.buffer + static_cast<long>(r) * bm.pitch;
    auto on = [&](unsigned c) {
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) return (line[c / 8] & (0x80 >> (c % 8))) != 0;
      return line[c] >= 128;  // an embedded grey bitmap, should a font carry one
    };
    for (unsigned c = 0; c < bm.width;) {
      if (!on(c)) {
        ++c;
        continue;
      }
      unsigned start = c;
      while (c < bm.width && on(c)) ++c;
      glyph.runs.push_back(Run{static_cast<short>(slot->bitmap_left + static_cast<int>(start)),
                               static_cast<short>(static_cast<int>(r) - slot->bitmap_top),
                               static_cast<short>(c - start)});
    }
  }
  return glyph;
}

const Glyph& GlyphFor(FT_Face face, char32_t code) {
  std::uint64_t key = static_cast<std::uint64_t>(textSize) << 40 | static_cast<std::uint64_t>(textWeight) << 32 | code;
  auto found = glyphs.find(key);
  if (found != glyphs.end()) return found->second;
  return glyphs.emplace(key, Rasterise(face, code, textWeight)).first->second;
}

// The next code point of a UTF-8 string; a malformed sequence gives U+FFFD and skips one byte.
char32_t NextCodePoint(const unsigned char*& p) {
  unsigned char c = *p;
  int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) {
    ++p;
    return 0xFFFD;
  }
  char32_t code = extra == 0 ? c : c & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    if ((p[i] & 0xC0) != 0x80) {
      ++p;
      return 0xFFFD;
    }
    code = code << 6 | (p[i] & 0x3F);
  }
  static const char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++p;
    return 0xFFFD;
  }
  p += extra + 1;
  return code;
}

}  // namespace

void ResetTextState() {
  textSize = kDefaultSize;
  textWeight = kDefaultWeight;
}

}  // namespace kitcore

int SetTextSize(int size) {
  if (size < 1 || size > kitcore::kMaxSize) return -1;
  kitcore::textSize = size;
  return 0;
}

int SetTextWeight(int weight) {
  kitcore::textWeight = std::clamp(weight, 0, kitcore::kMaxWeight);
  return 0;
}

int DrawPlainText(int x, int y, const char* text, unsigned int colour, unsigned int) {
  using namespace kitcore;
  backend::HoldWhileInactive();
  FT_Face face = OpenFont();
  if (!face || !text || !UseSize(face, textSize)) return -1;
  long long penX = x;
  long long baseline = static_cast<long long>(y) + ascenders[textSize];
  for (auto p = reinterpret_cast<const unsigned char*>(text); *p;) {
    const Glyph& glyph = GlyphFor(face, NextCodePoint(p));
    for (const Run& run : glyph.runs) FillSpan(penX + run.dx, baseline + run.dy, run.length, colour);
    penX += glyph.advance;
  }
  return 0;
}

int DrawFormattedText(int x, int y, unsigned int colour, const char* format, ...) {
  if (!format) return -1;
  char buffer[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return DrawPlainText(x, y, buffer, colour, 0);
}
