// The eight tile maps: their design, their CSV form, and the checks that
// keep them playable with the fixed starts, spawns and lifts of the game.
#pragma once
#include <string>
#include <vector>

namespace datagen {

enum class Cell { Empty, Solid, Platform };

struct Spawn {
    int kind, col, row;
};
struct Lift {
    int x, y, timer;
};
struct Point {
    int x, y;
};

struct StageInfo {
    std::string file;  // path under the output root, e.g. "dat/stage1.csv"
    int stage;         // 1..4
    bool arena;
    int rows, cols;
    int goalX;                  // -1 in arenas
    std::vector<Point> starts;  // heroine top-left, one per checkpoint
    std::vector<Point> hearts;  // heart top-left (36x36 box)
    std::vector<Spawn> spawns;
    std::vector<Lift> lifts;
};

const std::vector<StageInfo>& AllStages();

// Collision class of a tile code in a given stage (1..4), as the game's grid
// build assigns it.
Cell ClassOf(int stage, int code);

using TileMap = std::vector<std::vector<int>>;  // [row][col]

TileMap BuildMap(const StageInfo& s);
std::string MapToCsv(const TileMap& m);

// Every broken rule of the map checklist, as readable lines; empty when the
// map is fine.
std::vector<std::string> CheckMap(const StageInfo& s, const TileMap& m);

// The heroine's jump envelope derived from her movement rules: for a rise of
// `dy` tiles (negative for a drop), the farthest whole-tile horizontal
// distance she can cover, or -1 when out of reach.
int JumpReach(int dyTiles, bool airJump);

}  // namespace datagen
