// The item pool: gems and checkpoint hearts.
#pragma once
#include <cstdint>

enum class ItemKind : std::int32_t {
  SmallGem = 0,
  MidGem = 1,
  BigGem = 2,
  LargeGem = 3,
  CheckpointHeart1 = 4,
  CheckpointHeart2 = 5,
};

enum class ItemMode : std::int32_t { FreeDrop = 0, HomingDrop = 1, Placed = 2 };

// Starts at 1: a zeroed record is neither.
enum class ItemMotion : std::int32_t { Bouncing = 1, Homing = 2 };

struct ItemRecord {
  double x;  // top-left corner
  double y;
  double vx;
  double vy;
  std::int32_t kind;   // ItemKind
  std::int32_t width;  // the box is square
  std::int32_t height;
  std::int32_t active;
  std::int32_t age;     // counted by the drops only
  std::int32_t motion;  // ItemMotion
  std::int32_t mode;    // ItemMode
};

inline constexpr int kItemSlots = 1000;
inline constexpr int kItemKinds = 6;

namespace world {
extern ItemRecord items[kItemSlots];
}

// A fountain of count items of one kind, all starting with their top-left corner at (x, y). What
// does not fit into the pool is dropped; a kind outside ItemKind spawns nothing.
void SpawnItems(int count, int kind, int mode, int x, int y);
// Moves every item, lets the heroine pick them up (not while she is dying) and culls the ones
// left behind.
void UpdateItems();
// Snap a bouncing homing drop against the wall or onto the floor it ran into.
void PushItemSideways(int index);
void PushItemDown(int index);

// Frees the whole pool (tests).
void ResetItems();
