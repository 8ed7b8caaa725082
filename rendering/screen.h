// World-to-screen arithmetic and image look-ups shared by the drawing routines.
#pragma once
#include <cstddef>
#include <cstdint>

#include "state/asset_tables.h"

// An integer position brought back into the int range, saturating: a sprite far off the picture
// stays off it instead of wrapping around onto it.
inline int SaturateToInt(std::int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int>(value);
}

// The image of table[index], or nullptr for an index outside the table (drawn as nothing).
template <std::size_t N>
const ImageRecord* ImageAt(const ImageRecord (&table)[N], int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= N) return nullptr;
  return &table[index];
}

// The cell of a tile sheet for a code, or -1 (nothing) for a code outside the sheet.
inline int TileCell(const int (&sheet)[kTileSheetCells], std::int32_t code) {
  return code >= 0 && code < kTileSheetCells ? sheet[code] : -1;
}
