// The back of every stage frame (tint, three parallax layers, the tile map around the heroine)
// and the lifts.
#pragma once
#include <cstdint>

// Stage 3's automatic drift of its layers, 0..200; runs on across attempts and is never reset.
extern std::int32_t scrollCounter;

void DrawStageBackground();
void DrawLifts();

// The first and last-plus-one rows and columns of the tile window around the heroine's top-left
// corner (x, y), inside the current map.
struct TileWindow {
  int firstRow, endRow, firstColumn, endColumn;
};
TileWindow TileWindowAround(double x, double y);

// The x of every copy of a layer of width w scrolled left by offset: the five fixed copies, each
// wrapped right by 500 while it lies wholly left of the screen, then copies added at the right
// until the screen is covered. Returns the count written into xs (at most kMaxLayerCopies).
inline constexpr int kMaxLayerCopies = 16;
int LayerCopyPositions(int w, std::int64_t offset, int* xs);
