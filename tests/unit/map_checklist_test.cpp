// The level checklist that map_check applies, rule by rule: a small map that passes, and for each
// rule the same map broken in one place (or just inside the rule's limit) with the exact lines the
// checker prints for it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tools/datagen/maps.h"

namespace {

using datagen::StageInfo;
using datagen::TileMap;

// Stage 1's codes: 1 ground top, 2 ground fill, 9 block (solid), 5 plank (a platform).
constexpr int kTop = 1, kFill = 2, kBlock = 9, kPlank = 5;

// 24 x 16 tiles: ground on rows 14 and 15, a plank at column 15 on row 7 beside lift B's top.
// The heroine starts at column 2 and walks right to the goal at column 21. Heart box: columns
// 4..6, rows 11..13. The enemy (kind 4, 20 x 30) hangs at column 6, row 5, over the ground.
// Lift A (columns 10..12) rests at its bottom on row 14's level, its travel over rows 7..13 and
// its headroom on rows 5..7; lift B (columns 16..18) rests at its top on row 7's level, beside
// the plank, its travel over rows 6..13.
StageInfo SmallStage() {
  StageInfo s;
  s.file = "dat/test.csv";
  s.stage = 1;
  s.arena = false;
  s.rows = 16;
  s.cols = 24;
  s.goalX = 21 * 16;
  s.starts = {{32, 175}};
  s.hearts = {{64, 188}};
  s.spawns = {{4, 6, 5}};
  s.lifts = {{160, 223, 0}, {256, 111, 140}};
  return s;
}

TileMap SmallMap() {
  TileMap m(16, std::vector<int>(24, 0));
  for (int c = 0; c < 24; ++c) {
    m[14][c] = kTop;
    m[15][c] = kFill;
  }
  m[7][15] = kPlank;
  return m;
}

void DigColumn(TileMap& m, int c) {
  for (auto& row : m) row[c] = 0;
}

struct Case {
  const char* what;
  std::function<void(StageInfo&, TileMap&)> change;
  std::vector<std::string> lines;
};

TEST(MapChecklist, EachRuleNamesTheMapThatBreaksIt) {
  const Case cases[] = {
      {"the map as it is", [](StageInfo&, TileMap&) {}, {}},

      // A passage lower than her 43 px body: one or two tiles between a rock above and a floor.
      {"a passage one tile high",
       [](StageInfo&, TileMap& m) { m[9][20] = kBlock, m[11][20] = kPlank; },
       {"dat/test.csv: low passage at (col 20, row 10)"}},
      {"a passage two tiles high",
       [](StageInfo&, TileMap& m) { m[9][20] = kBlock, m[12][20] = kPlank; },
       {"dat/test.csv: low passage at (col 20, row 10)"}},
      {"a passage three tiles high passes", [](StageInfo&, TileMap& m) { m[9][20] = kBlock, m[13][20] = kPlank; }, {}},

      // The heart's 36 px box against rock: it rests on the ground in the map as it is.
      {"a heart a pixel into the ground",
       [](StageInfo& s, TileMap&) {
         s.hearts = {{64, 189}};
       },
       {"dat/test.csv: heart at 64,189 is inside rock"}},

      // The kinds that drop need some floor anywhere below them in their column.
      {"a dropper over a pit",
       [](StageInfo&, TileMap& m) { DigColumn(m, 6); },
       {"dat/test.csv: enemy kind 4 at (col 6, row 5) has nothing to land on"}},
      {"the other dropper over a pit",
       [](StageInfo& s, TileMap& m) {
         s.spawns = {{11, 6, 5}};
         DigColumn(m, 6);
       },
       {"dat/test.csv: enemy kind 11 at (col 6, row 5) has nothing to land on"}},
      {"a dropper over a pit with a plank at its bottom passes",
       [](StageInfo&, TileMap& m) {
         DigColumn(m, 6);
         m[15][6] = kPlank;
       },
       {}},

      // A lift must stop level with a floor beside it: at its bottom when it starts there, at its
      // top when it starts at the top.
      {"a lift resting a pixel above the floor",
       [](StageInfo& s, TileMap&) { s.lifts[0].y = 222; },
       {"dat/test.csv: lift 160,222 rests where no floor meets it"}},
      {"the floor beside a lift's bottom walled on both sides",
       [](StageInfo&, TileMap& m) { m[13][9] = m[13][13] = kBlock; },
       {"dat/test.csv: lift 160,223 rests where no floor meets it"}},
      {"the plank beside a lift's top gone",
       [](StageInfo&, TileMap& m) { m[7][15] = 0; },
       {"dat/test.csv: lift 256,111 rests where no floor meets it"}},

      // Room for her body (43 px) above a lift's top.
      {"rock in a lift's headroom",
       [](StageInfo&, TileMap& m) { m[5][11] = kBlock; },
       {"dat/test.csv: lift 160,223 has no headroom at its top"}},
      {"rock just above a lift's headroom passes", [](StageInfo&, TileMap& m) { m[4][11] = kBlock; }, {}},
      {"rock in the headroom of a lift that starts at its top",
       [](StageInfo&, TileMap& m) { m[4][17] = kBlock; },
       {"dat/test.csv: lift 256,111 has no headroom at its top"}},
  };
  for (const Case& c : cases) {
    StageInfo s = SmallStage();
    TileMap m = SmallMap();
    c.change(s, m);
    EXPECT_EQ(datagen::CheckMap(s, m), c.lines) << c.what;
  }
}

}  // namespace
