// Any bytes as a stage file: the parse stays inside the tile table, and the grid built from what
// it read keeps its ceiling and side walls and nothing below the map.
#include <cstddef>
#include <cstdint>

#include "simulation/stage_map.h"
#include "state/run_values.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // The first four bytes pick the scene and a map size, as a scene would before loading, up to
  // the most the collision grid holds: rows from one byte, columns from two, so that every width
  // is reached.
  scene = data[0] % 14;
  mapRows = 1 + data[1] % (kGridRows / kTileSize);
  mapColumns = 1 + (data[2] | data[3] << 8) % (kGridColumns / kTileSize);
  ParseStageCsvBytes(data + 4, size - 4);
  BuildCollisionGrid();

  const int width = mapColumns * 16;
  const int height = mapRows * 16;
  if (GridWidth() != width || GridHeight() != height) __builtin_trap();
  for (int x = 0; x < width; x += 13)
    if (GridCell(x, 0) != CellKind::Solid) __builtin_trap();
  for (int y = 0; y < height; y += 7)
    if (GridCell(0, y) != CellKind::Solid || GridCell(width - 1, y) != CellKind::Solid) __builtin_trap();
  if (GridCell(5, height) != CellKind::Empty || GridCell(width, 5) != CellKind::Empty) __builtin_trap();
  return 0;
}
