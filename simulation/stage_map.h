// The stage map: tile codes read from the stage's CSV file, and the per-pixel collision grid
// built from them that every collision test of the world reads.
#pragma once
#include <cstddef>
#include <cstdint>

enum class CellKind : std::uint8_t {
  Empty = 0,
  Solid = 1,     // wall, floor and ceiling for everything
  Platform = 2,  // one-way floor: the top pixel row of a platform tile
  LiftTop = 3,   // a lift's surface row, written by the lift mover; the heroine's floor only
};

inline constexpr int kTileCodeRows = 120;
inline constexpr int kTileCodeColumns = 1000;
inline constexpr int kGridRows = 1700;
inline constexpr int kGridColumns = 16000;
inline constexpr int kTileSize = 16;

// The current map's size in tiles; the scene sets them before loading its file.
extern int mapRows;
extern int mapColumns;
// Never cleared: a load overwrites what the file reaches and leaves the rest of the previous map.
extern std::int32_t TileCodes[kTileCodeRows][kTileCodeColumns];

// Truncation toward zero, saturating at the int32 range; NaN gives INT32_MIN, which lies outside
// every grid. Every double that becomes a grid index goes through here.
std::int32_t TruncToInt(double value);

// The one way to read the grid: Empty outside the current map (above, below, left, right).
CellKind GridCell(std::int64_t x, std::int64_t y);
// The grid read at a world point, with the checked conversion of both coordinates.
inline CellKind GridCellAt(double x, double y) { return GridCell(TruncToInt(x), TruncToInt(y)); }
// Writes one cell; a write outside the current map is dropped (the lift mover's rows).
void SetGridCell(std::int64_t x, std::int64_t y, CellKind kind);
// The cells of the rectangle of width x height from (x0, y0) copied out row by row, and written
// back: the rows the lift mover rewrites, saved with a moment of the game. Outside the current map
// a copy reads Empty and a write is dropped.
void CopyGridRect(std::int64_t x0, std::int64_t y0, int width, int height, CellKind* out);
void PasteGridRect(std::int64_t x0, std::int64_t y0, int width, int height, const CellKind* in);
// The grid's extent in pixels: the current map, at most kGridColumns x kGridRows.
int GridWidth();
int GridHeight();

// Counts the cells of kinds in kindMask (bit n for CellKind n) in the inclusive rectangle of
// columns x0..x1 and rows y0..y1; an empty or out-of-map rectangle counts 0.
int CountGridCells(std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1, unsigned kindMask);
inline constexpr unsigned CellMask(CellKind kind) { return 1u << static_cast<unsigned>(kind); }

// The tile class of a code in a scene: Solid, Platform or Empty (codes outside 0..255 are Empty).
CellKind TileClass(int scene, std::int32_t code);
// The stage file of a scene, or nullptr for a scene without a map.
const char* StageCsvPath(int scene);

// Reads the current scene's file into TileCodes, then builds the grid.
void LoadStageCsv();
// Parses CSV bytes into TileCodes exactly as LoadStageCsv parses its file (tests and fuzzing).
void ParseStageCsvBytes(const unsigned char* bytes, std::size_t size);
// Rebuilds the whole grid from scene, mapRows, mapColumns and TileCodes.
void BuildCollisionGrid();
