/*
 * Tests the stage tile table and the collision grid built from it: the CSV byte parser that fills
 * TileCodes, the load of each scene's CSV file, the saturating double-to-int conversion, the
 * per-scene tile classes, and the grid's reads, counts and rectangle copies. Most tests first fill
 * TileCodes with a known value, so a cell the parser never wrote can be told from one it set to 0.
 * Tests that build a grid set scene, mapRows and mapColumns first, because the grid's size in
 * 16-pixel tiles and each code's class follow from them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "simulation/stage_map.h"
#include "state/run_values.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_harness.h"

namespace {

constexpr int kUntouched = 777;

void FillTileCodes(int value) {
  for (auto& row : TileCodes)
    for (auto& code : row) code = value;
}

// Passes bytes.size() as the length, so an embedded NUL, as in the NUL case, reaches the parser
// instead of ending the input.
void Parse(const std::string& bytes) {
  ParseStageCsvBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

struct Cell {
  int row, column, code;
};

struct ParseCase {
  const char* name;
  std::string bytes;
  std::vector<Cell> expected;  // every other cell checked keeps kUntouched
  std::vector<Cell> untouched;
};

// The cases pin the parser's rules. A field together with its line's CR may take at most four
// characters, and a longer one ends the whole parse while keeping the cells before it. An empty
// field, and the empty file, write 0. A 0xFF byte ends the data, and a NUL ends a field's digits.
// A leading sign or space is accepted, and a letter gives 0. Fields and lines beyond the table are
// dropped.
TEST(StageCsvParse, EdgeCases) {
  // 1000 fields of 3, then 9 and 8, make 1002 fields in row 0; column 999 must still read 3 and
  // row 1 must begin with 5, so the extra fields land nowhere checked.
  std::string longRow;
  for (int i = 0; i < 1000; ++i) longRow += "3,";
  longRow += "9,8\n5";
  // Line i holds i % 10 + 1, so row 118 must read 9 and row 119 must read 10.
  std::string manyRows;
  for (int i = 0; i < 125; ++i) manyRows += std::to_string(i % 10 + 1) + "\n";

  // Laid out by hand: the formatter would break the string that is cut to end an octal escape.
  // clang-format off
  const std::vector<ParseCase> cases = {
      {"two CRLF lines", "1,2\r\n3,4\r\n", {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {1, 1, 4}, {2, 0, 0}},
       {{2, 1, 0}, {0, 2, 0}}},
      {"no final newline", "1,2\n3,4", {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {1, 1, 4}}, {{2, 0, 0}}},
      {"five-digit field stops the parse", "1,12345,3\n4", {{0, 0, 1}}, {{0, 1, 0}, {0, 2, 0}, {1, 0, 0}}},
      {"four characters with CR fit", "123\r\n7", {{0, 0, 123}, {1, 0, 7}}, {}},
      {"four digits and CR stop", "1234\r\n7", {}, {{0, 0, 0}, {1, 0, 0}}},
      {"empty fields", "1,,3\n,\n", {{0, 0, 1}, {0, 1, 0}, {0, 2, 3}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {{1, 2, 0}}},
      {"signs and spaces", "-5, 7,+3,x2\n", {{0, 0, -5}, {0, 1, 7}, {0, 2, 3}, {0, 3, 0}}, {}},
      {"0xFF data byte ends the file", "1,2\xff,3", {{0, 0, 1}, {0, 1, 2}}, {{0, 2, 0}}},
      {"NUL ends a field's digits", std::string("1\0" "2,4", 5), {{0, 0, 1}, {0, 1, 4}}, {}},
      {"empty file", "", {{0, 0, 0}}, {{0, 1, 0}, {1, 0, 0}}},
      {"CR-only line ends run into one long field", "1\r2\r3\r", {}, {{0, 0, 0}, {1, 0, 0}}},
      {"columns past the table are dropped", longRow, {{0, 0, 3}, {0, 999, 3}, {1, 0, 5}}, {{1, 1, 0}}},
      {"rows past the table are dropped", manyRows, {{0, 0, 1}, {119, 0, 10}, {118, 0, 9}}, {{0, 1, 0}, {119, 1, 0}}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FillTileCodes(kUntouched);
    Parse(c.bytes);
    for (const auto& cell : c.expected)
      EXPECT_EQ(TileCodes[cell.row][cell.column], cell.code) << cell.row << "," << cell.column;
    for (const auto& cell : c.untouched)
      EXPECT_EQ(TileCodes[cell.row][cell.column], kUntouched) << cell.row << "," << cell.column;
  }
}

TEST(StageCsvLoad, ReadsTheScenesFileAndBuildsTheGrid) {
  testing_support::TempWorkingDir dir;
  testing_support::ResetWorld();
  std::filesystem::create_directory("dat");
  testing_support::WriteFileBytes("dat/stage3boss.csv", "0,0,0\r\n0,1,0\r\n0,12,0\r\n");
  FillTileCodes(kUntouched);
  scene = static_cast<int>(SceneId::Stage3Boss);
  mapRows = 3;
  mapColumns = 3;
  LoadStageCsv();
  EXPECT_EQ(TileCodes[1][1], 1);
  // The final CRLF opens a fourth line, whose one empty field is written as 0, as in the two-CRLF
  // parse case; the rest of that line stays untouched.
  EXPECT_EQ(TileCodes[3][0], 0);
  EXPECT_EQ(TileCodes[3][1], kUntouched);
  // Pixel (20, 20) lies in tile row 1, column 1, and pixel row 32 is the top of tile row 2, where
  // code 12 sits in column 1.
  EXPECT_EQ(GridCell(20, 20), CellKind::Solid);     // code 1 in stage 3
  EXPECT_EQ(GridCell(20, 32), CellKind::Platform);  // code 12: its top row
  EXPECT_EQ(GridCell(20, 33), CellKind::Empty);
}

// The new working directory has no dat/stage1.csv. The load still writes 0 into cell 0,0, as the
// empty-file parse does, keeps every other code, and rebuilds the grid from them.
TEST(StageCsvLoad, MissingFileKeepsThePreviousMapButCell00) {
  testing_support::TempWorkingDir dir;
  testing_support::ResetWorld();
  FillTileCodes(1);
  scene = static_cast<int>(SceneId::Stage1);
  mapRows = 50;
  mapColumns = 300;
  LoadStageCsv();
  EXPECT_EQ(TileCodes[0][0], 0);
  EXPECT_EQ(TileCodes[0][1], 1);
  EXPECT_EQ(TileCodes[49][299], 1);
  EXPECT_EQ(GridCell(17, 100), CellKind::Solid);  // built from the old codes
}

// 123456 is too long a field, so every load stops early. After more loads than kMaxDataFiles, a
// nonzero handle from OpenDataFile shows the stopped loads closed their files.
TEST(StageCsvLoad, EarlyStopsNeverLeakDataFileHandles) {
  testing_support::TempWorkingDir dir;
  std::filesystem::create_directory("dat");
  testing_support::WriteFileBytes("dat/stage1.csv", "1,123456\n");
  scene = static_cast<int>(SceneId::Stage1);
  mapRows = 1;
  mapColumns = 2;
  for (int i = 0; i < kMaxDataFiles + 100; ++i) LoadStageCsv();
  const int handle = OpenDataFile("dat/stage1.csv", 0);
  EXPECT_NE(handle, 0);
  CloseDataFile(handle);
}

// The conversion truncates rather than rounds: -0.5 and 0.999 give 0. Values past the int32 range,
// and infinities, clamp to its bounds, and NaN gives the minimum.
TEST(CheckedConversion, TruncatesTowardZeroAndSaturates) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  const struct {
    double in;
    std::int32_t out;
  } cases[] = {
      {-0.5, 0},
      {0.999, 0},
      {1.9, 1},
      {-1.9, -1},
      {4799.99, 4799},
      {3e9, kMax},
      {-3e9, kMin},
      {1e300, kMax},
      {std::numeric_limits<double>::infinity(), kMax},
      {-std::numeric_limits<double>::infinity(), kMin},
      {std::nan(""), kMin},
  };
  for (const auto& c : cases) EXPECT_EQ(TruncToInt(c.in), c.out) << c.in;
}

// The tile classes of each scene pair, written out from the level design's table.
TEST(CollisionGrid, TileClassesPerScene) {
  // Scenes that share one class table, with their solid codes and their platform codes; any other
  // code is Empty.
  struct Classes {
    std::vector<int> scenes;
    std::set<int> solid, platform;
  };
  const std::vector<Classes> table = {
      {{2, 4}, {1, 2, 3, 4, 9, 10, 13, 14, 16, 17, 18, 19, 20, 24, 25, 26, 35, 36}, {5, 6, 7, 21, 22, 23}},
      {{5, 6}, {1, 2, 3, 17, 18, 19}, {4, 5, 6}},
      {{7, 8}, {1, 2, 3, 4, 9, 10, 11, 25, 26, 27}, {12, 13, 14, 15}},
      {{9, 10}, {1, 2, 3, 7, 17, 18, 19, 23, 33, 34, 35}, {4, 5, 6}},
      {{0, 1, 3, 11, 12, 13}, {}, {}},
  };
  for (const auto& t : table)
    for (int s : t.scenes)
      for (int code = -2; code < 260; ++code) {
        const CellKind expected = t.solid.count(code)      ? CellKind::Solid
                                  : t.platform.count(code) ? CellKind::Platform
                                                           : CellKind::Empty;
        EXPECT_EQ(TileClass(s, code), expected) << "scene " << s << " code " << code;
      }
  for (int code : {INT_MIN, -5, 256, 257, 9999, INT_MAX}) EXPECT_EQ(TileClass(2, code), CellKind::Empty) << code;
}

TEST(CollisionGrid, PlatformOnlyOnItsTopRowAndStageOneCodes) {
  testing_support::ResetWorld();
  FillTileCodes(0);
  scene = 2;
  mapRows = 4;
  mapColumns = 6;
  TileCodes[2][1] = 7;    // platform
  TileCodes[2][2] = 8;    // nothing in stage 1
  TileCodes[2][3] = 9;    // solid
  TileCodes[2][4] = 256;  // out of range: nothing
  TileCodes[2][5] = -1;
  BuildCollisionGrid();
  // Tile row 2, column 1 spans x 16..31 and y 32..47. A platform code marks only y 32, and the 15
  // pixel rows under it stay Empty.
  for (int x = 16; x < 32; ++x) {
    EXPECT_EQ(GridCell(x, 32), CellKind::Platform);
    for (int y = 33; y < 48; ++y) ASSERT_EQ(GridCell(x, y), CellKind::Empty) << x << "," << y;
  }
  // x 40, 56, 72 and 88 fall in tile columns 2 to 5, which hold 8, 9, 256 and -1; only the solid
  // code fills the whole tile height.
  for (int y = 32; y < 48; ++y) {
    EXPECT_EQ(GridCell(40, y), CellKind::Empty);
    EXPECT_EQ(GridCell(56, y), CellKind::Solid);
    EXPECT_EQ(GridCell(72, y), CellKind::Empty);
    EXPECT_EQ(GridCell(88, y), CellKind::Empty);
  }
}

TEST(CollisionGrid, CeilingAndSideWallsOverEmptyCodesAndNothingBelow) {
  testing_support::ResetWorld();
  FillTileCodes(0);
  scene = 9;
  mapRows = 100;
  mapColumns = 300;
  // Every code is 0, so each Solid cell here comes from the edges the build adds. 300 columns and
  // 100 rows of 16 pixels give 4800 by 1600.
  BuildCollisionGrid();
  EXPECT_EQ(GridWidth(), 4800);
  EXPECT_EQ(GridHeight(), 1600);
  for (int x = 0; x < 4800; x += 7) EXPECT_EQ(GridCell(x, 0), CellKind::Solid) << x;
  EXPECT_EQ(GridCell(4799, 0), CellKind::Solid);
  for (int y = 0; y < 1600; ++y) {
    ASSERT_EQ(GridCell(0, y), CellKind::Solid) << y;
    ASSERT_EQ(GridCell(4799, y), CellKind::Solid) << y;
    ASSERT_EQ(GridCell(1, y), y == 0 ? CellKind::Solid : CellKind::Empty) << y;
  }
  // No floor is added: rows at and past the map height read Empty, as do reads left of, right of
  // or above the map.
  for (int y : {1600, 1601, 1699, 1700, 100000}) {
    EXPECT_EQ(GridCell(0, y), CellKind::Empty) << y;
    EXPECT_EQ(GridCell(100, y), CellKind::Empty) << y;
  }
  EXPECT_EQ(GridCell(-1, 10), CellKind::Empty);
  EXPECT_EQ(GridCell(4800, 10), CellKind::Empty);
  EXPECT_EQ(GridCell(10, -1), CellKind::Empty);
  EXPECT_EQ(GridCell(INT64_MIN, INT64_MAX), CellKind::Empty);
  // A coordinate of -0.5 truncates to column 0, the wall.
  EXPECT_EQ(GridCellAt(-0.5, 10.2), CellKind::Solid);
  EXPECT_EQ(GridCellAt(std::nan(""), 10), CellKind::Empty);
  EXPECT_EQ(GridCellAt(10, std::numeric_limits<double>::infinity()), CellKind::Empty);
}

// Scene 2 builds solid codes on a 50 by 300 map, and one lift cell is set by hand. A rebuild at 15
// by 20 with empty codes leaves neither, and the right wall moves to x 319.
TEST(CollisionGrid, RebuildForgetsTheLastMapAndItsLiftRows) {
  testing_support::ResetWorld();
  FillTileCodes(1);
  scene = 2;
  mapRows = 50;
  mapColumns = 300;
  BuildCollisionGrid();
  SetGridCell(100, 300, CellKind::LiftTop);
  EXPECT_EQ(GridCell(100, 300), CellKind::LiftTop);

  FillTileCodes(0);
  mapRows = 15;
  mapColumns = 20;
  BuildCollisionGrid();
  EXPECT_EQ(GridCell(100, 100), CellKind::Empty);
  EXPECT_EQ(GridCell(100, 300), CellKind::Empty);
  EXPECT_EQ(GridCell(319, 100), CellKind::Solid);
  EXPECT_EQ(GridCell(320, 100), CellKind::Empty);
  SetGridCell(400, 10, CellKind::LiftTop);  // outside the map: dropped
  EXPECT_EQ(GridCell(400, 10), CellKind::Empty);

  FillTileCodes(0);
  mapRows = 50;
  mapColumns = 300;
  BuildCollisionGrid();
  EXPECT_EQ(GridCell(100, 300), CellKind::Empty);
}

// The fixture is 4 tiles by 3 (64 by 48 pixels), with one '#' tile at x 32..47, y 16..31 and a row
// of '=' tiles beneath it. Both coordinate ranges are inclusive.
TEST(CollisionGrid, CountCellsClipsToTheMap) {
  testing_support::LoadFixtureMap({
      "    ",
      "  # ",
      "====",
  });
  const unsigned solid = CellMask(CellKind::Solid);
  EXPECT_EQ(CountGridCells(32, 47, 16, 31, solid), 256);
  EXPECT_EQ(CountGridCells(-100, -1, 0, 10, solid), 0);
  EXPECT_EQ(CountGridCells(5, 4, 0, 10, solid), 0);
  // At y 32 the '=' row is Platform except at x 0 and 63, where the side walls are Solid: 64 - 2 =
  // 62.
  EXPECT_EQ(CountGridCells(-5, 100, 32, 32, CellMask(CellKind::Platform)), 62);  // walls win
  EXPECT_EQ(CountGridCells(INT64_MIN / 2, INT64_MAX / 2, 47, 47, solid), 2);
}

// A rectangle copied out and pasted back: the cells inside the map round-trip, those outside read
// Empty and are never written, whichever edges the rectangle crosses.
TEST(CollisionGrid, CopiedRectanglesClipToTheMap) {
  struct Rect {
    std::int64_t x, y;
    int width, height;
  };
  const Rect rects[] = {{20, 10, 10, 5}, {-3, 0, 8, 3}, {60, 40, 10, 10}, {-5, -5, 80, 60}, {100, 0, 4, 4}};
  for (const Rect& r : rects) {
    testing_support::LoadFixtureMap({
        "    ",
        "  # ",
        "====",
    });
    // Filled with Solid, so each cell outside the map must be written as Empty by the copy to
    // match GridCell.
    std::vector<CellKind> cells(static_cast<std::size_t>(r.width) * r.height, CellKind::Solid);
    CopyGridRect(r.x, r.y, r.width, r.height, cells.data());
    for (int dy = 0; dy < r.height; ++dy)
      for (int dx = 0; dx < r.width; ++dx)
        ASSERT_EQ(cells[static_cast<std::size_t>(dy) * r.width + dx], GridCell(r.x + dx, r.y + dy))
            << "rectangle at " << r.x << "," << r.y << ", cell " << dx << "," << dy;
    // Everything pasted as LiftTop: only the map's own cells change.
    std::fill(cells.begin(), cells.end(), CellKind::LiftTop);
    // The count clips to the map, so with mask 0xF it gives the number of map cells the rectangle
    // covers.
    const int inMap = CountGridCells(r.x, r.x + r.width - 1, r.y, r.y + r.height - 1, 0xF);
    PasteGridRect(r.x, r.y, r.width, r.height, cells.data());
    EXPECT_EQ(CountGridCells(r.x, r.x + r.width - 1, r.y, r.y + r.height - 1, CellMask(CellKind::LiftTop)), inMap);
    EXPECT_EQ(CountGridCells(0, GridWidth() - 1, 0, GridHeight() - 1, CellMask(CellKind::LiftTop)), inMap);
  }
}

}  // namespace
