#include "simulation/stage_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/files.h"
#include "state/run_values.h"

int mapRows;
int mapColumns;
std::int32_t TileCodes[kTileCodeRows][kTileCodeColumns];

namespace {

// One byte per pixel, laid out with the current map's width as the row stride, so only the
// map's own cells are ever touched (7.7 MB for the largest map out of 27.2 MB reserved).
std::uint8_t gridCells[static_cast<std::size_t>(kGridRows) * kGridColumns];
int gridWidth;
int gridHeight;

// The scene's tile classes; codes outside the table are Empty.
struct TileClassTable {
  std::array<CellKind, 256> kinds{};
};

TileClassTable MakeTable(std::initializer_list<std::pair<int, int>> solid,
                         std::initializer_list<std::pair<int, int>> platform) {
  TileClassTable t;
  for (auto [lo, hi] : solid)
    for (int c = lo; c <= hi; ++c) t.kinds[c] = CellKind::Solid;
  for (auto [lo, hi] : platform)
    for (int c = lo; c <= hi; ++c) t.kinds[c] = CellKind::Platform;
  return t;
}

const TileClassTable* TableForScene(int scene) {
  static const TileClassTable stage1 =
      MakeTable({{1, 4}, {9, 10}, {13, 14}, {16, 20}, {24, 26}, {35, 36}}, {{5, 7}, {21, 23}});
  static const TileClassTable stage2 = MakeTable({{1, 3}, {17, 19}}, {{4, 6}});
  static const TileClassTable stage3 = MakeTable({{1, 4}, {9, 11}, {25, 27}}, {{12, 15}});
  static const TileClassTable stage4 = MakeTable({{1, 3}, {7, 7}, {17, 19}, {23, 23}, {33, 35}}, {{4, 6}});
  static const TileClassTable* const byStage[] = {nullptr, &stage1, &stage2, &stage3, &stage4};
  return byStage[StageOfScene(scene)];
}

std::size_t Offset(std::int64_t x, std::int64_t y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(gridWidth) + static_cast<std::size_t>(x);
}

bool InGrid(std::int64_t x, std::int64_t y) { return x >= 0 && y >= 0 && x < gridWidth && y < gridHeight; }

// What the C library's atoi makes of the field: leading white space, a sign, digits. The
// field holds at most four characters, so it cannot overflow.
std::int32_t FieldValue(const unsigned char* field, int length) {
  int i = 0;
  auto isSpace = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < length && isSpace(field[i])) ++i;
  bool negative = false;
  if (i < length && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  std::int32_t value = 0;
  while (i < length && field[i] >= '0' && field[i] <= '9') value = value * 10 + (field[i++] - '0');
  return negative ? -value : value;
}

// The byte-wise parse. nextByte gives the next byte in its low 8 bits, 0xFF at the end.
template <typename NextByte>
void ParseStageCsv(NextByte nextByte) {
  constexpr int kFieldBuffer = 5;  // four characters and the terminator
  unsigned char field[kFieldBuffer];
  int p = 0;
  std::int64_t row = 0;
  std::int64_t column = 0;
  // A field's value stops at an embedded NUL byte, as the C string it was kept in would.
  auto store = [&] {
    if (row >= kTileCodeRows || column >= kTileCodeColumns) return;
    const unsigned char* end = static_cast<const unsigned char*>(std::memchr(field, 0, p));
    TileCodes[row][column] = FieldValue(field, end ? static_cast<int>(end - field) : p);
  };
  for (;;) {
    const int c = nextByte() & 0xFF;
    if (c == ',') {
      store();
      ++column;
      p = 0;
    } else if (c == '\n') {
      store();
      ++row;
      column = 0;
      p = 0;
    } else if (c == 0xFF) {
      store();
      return;
    } else {
      field[p++] = static_cast<unsigned char>(c);
      if (p == kFieldBuffer) return;  // a field too long ends the reading, unstored
    }
  }
}

}  // namespace

std::int32_t TruncToInt(double value) {
  constexpr double kLow = static_cast<double>(std::numeric_limits<std::int32_t>::min());
  constexpr double kHigh = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  if (std::isnan(value)) return std::numeric_limits<std::int32_t>::min();
  if (value <= kLow) return std::numeric_limits<std::int32_t>::min();
  if (value >= kHigh) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

CellKind GridCell(std::int64_t x, std::int64_t y) {
  if (!InGrid(x, y)) return CellKind::Empty;
  return static_cast<CellKind>(gridCells[Offset(x, y)]);
}

void SetGridCell(std::int64_t x, std::int64_t y, CellKind kind) {
  if (InGrid(x, y)) gridCells[Offset(x, y)] = static_cast<std::uint8_t>(kind);
}

namespace {
// Calls visit(row, first column inside, count inside, offset of that column in the rectangle's
// row) for each row of the rectangle that meets the map.
template <class Visit>
void ForEachGridSpan(std::int64_t x0, std::int64_t y0, int width, int height, Visit visit) {
  const std::int64_t first = std::max<std::int64_t>(x0, 0);
  const std::int64_t end = std::min<std::int64_t>(x0 + std::max(width, 0), gridWidth);
  if (first >= end) return;
  for (std::int64_t y = std::max<std::int64_t>(y0, 0); y < std::min<std::int64_t>(y0 + height, gridHeight); ++y)
    visit(y, first, static_cast<std::size_t>(end - first), static_cast<std::size_t>(first - x0));
}
}  // namespace

void CopyGridRect(std::int64_t x0, std::int64_t y0, int width, int height, CellKind* out) {
  if (width <= 0 || height <= 0) return;
  std::fill(out, out + static_cast<std::size_t>(width) * static_cast<std::size_t>(height), CellKind::Empty);
  ForEachGridSpan(x0, y0, width, height, [&](std::int64_t y, std::int64_t x, std::size_t n, std::size_t skip) {
    std::memcpy(out + static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(width) + skip,
                gridCells + Offset(x, y), n);
  });
}

void PasteGridRect(std::int64_t x0, std::int64_t y0, int width, int height, const CellKind* in) {
  if (width <= 0 || height <= 0) return;
  ForEachGridSpan(x0, y0, width, height, [&](std::int64_t y, std::int64_t x, std::size_t n, std::size_t skip) {
    std::memcpy(gridCells + Offset(x, y),
                in + static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(width) + skip, n);
  });
}

int GridWidth() { return gridWidth; }
int GridHeight() { return gridHeight; }

int CountGridCells(std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1, unsigned kindMask) {
  x0 = std::max<std::int64_t>(x0, 0);
  y0 = std::max<std::int64_t>(y0, 0);
  x1 = std::min<std::int64_t>(x1, gridWidth - 1);
  y1 = std::min<std::int64_t>(y1, gridHeight - 1);
  int count = 0;
  for (std::int64_t y = y0; y <= y1; ++y) {
    const std::uint8_t* row = gridCells + Offset(0, y);
    for (std::int64_t x = x0; x <= x1; ++x) count += (kindMask >> row[x]) & 1u;
  }
  return count;
}

CellKind TileClass(int scene, std::int32_t code) {
  const TileClassTable* table = TableForScene(scene);
  if (!table || code < 0 || code > 255) return CellKind::Empty;
  return table->kinds[code];
}

const char* StageCsvPath(int scene) {
  switch (static_cast<SceneId>(scene)) {
    case SceneId::Stage1: return "dat/stage1.csv";
    case SceneId::Stage1Boss: return "dat/stage1-boss.csv";
    case SceneId::Stage2: return "dat/stage2.csv";
    case SceneId::Stage2Boss: return "dat/stage2-boss.csv";
    case SceneId::Stage3: return "dat/stage3.csv";
    case SceneId::Stage3Boss: return "dat/stage3boss.csv";
    case SceneId::Stage4: return "dat/stage4.csv";
    case SceneId::FinalBoss: return "dat/stage4-boss.csv";
    default: return nullptr;
  }
}

void ParseStageCsvBytes(const unsigned char* bytes, std::size_t size) {
  std::size_t at = 0;
  ParseStageCsv([&] { return at < size ? static_cast<int>(bytes[at++]) : 0xFF; });
}

void LoadStageCsv() {
  // A file that cannot be opened reads as an empty one: handle 0 gives 0xFF at once.
  const char* path = StageCsvPath(scene);
  const int handle = path ? OpenDataFile(path, 0) : 0;
  ParseStageCsv([handle] { return ReadDataFileByte(handle); });
  if (handle != 0) CloseDataFile(handle);
  BuildCollisionGrid();
}

void BuildCollisionGrid() {
  const std::int64_t rows = std::clamp<std::int64_t>(std::int64_t{mapRows} * kTileSize, 0, kGridRows);
  const std::int64_t columns = std::clamp<std::int64_t>(std::int64_t{mapColumns} * kTileSize, 0, kGridColumns);
  gridWidth = static_cast<int>(columns);
  gridHeight = static_cast<int>(rows);
  if (gridWidth == 0 || gridHeight == 0) return;

  // Every pixel row of a tile row is one of two patterns: the tiles' top row, where platforms
  // are, and the 15 rows below it. Build each once, then copy it down.
  const TileClassTable* table = TableForScene(scene);
  static std::uint8_t topRow[kGridColumns];
  static std::uint8_t bodyRow[kGridColumns];
  for (std::int64_t tileRow = 0; tileRow * kTileSize < rows; ++tileRow) {
    for (std::int64_t tileColumn = 0; tileColumn * kTileSize < columns; ++tileColumn) {
      CellKind kind = CellKind::Empty;
      if (table) {
        const std::int32_t code = TileCodes[tileRow][tileColumn];
        if (code >= 0 && code <= 255) kind = table->kinds[code];
      }
      const auto top = static_cast<std::uint8_t>(kind);
      const auto body = static_cast<std::uint8_t>(kind == CellKind::Solid ? kind : CellKind::Empty);
      const std::int64_t x0 = tileColumn * kTileSize;
      const std::int64_t n = std::min<std::int64_t>(kTileSize, columns - x0);
      std::memset(topRow + x0, top, static_cast<std::size_t>(n));
      std::memset(bodyRow + x0, body, static_cast<std::size_t>(n));
    }
    const std::int64_t y0 = tileRow * kTileSize;
    for (std::int64_t y = y0; y < std::min<std::int64_t>(y0 + kTileSize, rows); ++y)
      std::memcpy(gridCells + Offset(0, y), y == y0 ? topRow : bodyRow, static_cast<std::size_t>(columns));
  }

  std::memset(gridCells, static_cast<int>(CellKind::Solid), static_cast<std::size_t>(columns));
  for (std::int64_t y = 0; y < rows; ++y) {
    gridCells[Offset(0, y)] = static_cast<std::uint8_t>(CellKind::Solid);
    gridCells[Offset(columns - 1, y)] = static_cast<std::uint8_t>(CellKind::Solid);
  }
}
