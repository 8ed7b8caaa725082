// A whole moment of the game between two frames, saved and put back: every value the world, the
// scene being played, the run, the input, the camera and the random generator carry from frame to
// frame, with the collision grid rows the lifts rewrite and the photograph a slam is showing. Cheap
// enough for a search that visits hundreds of thousands of states; the digests let a replay name
// the first part that went astray.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "simulation/stage_map.h"

struct LoadedMap;

struct GameSnapshot {
  std::vector<unsigned char> values;
  // The cells of every lift's column span over the rows it can reach, lift by lift.
  std::vector<CellKind> liftCells;
  // The map the scene loaded, shared by every snapshot taken on it.
  std::shared_ptr<const LoadedMap> map;
  // The slam's photograph of the screen while a slam shows it, shared likewise; empty otherwise.
  std::shared_ptr<const std::vector<std::uint32_t>> slamPhoto;
};

GameSnapshot CaptureGame();
// Puts the game back as it was at the capture; the map is loaded again only when another is in.
void RestoreGame(const GameSnapshot& snapshot);

struct StateDigest {
  const char* part;  // "player", "enemies", "random", ...
  std::uint64_t hash;
};
// One hash per part of the saved state, in a fixed order; padding inside records does not count.
std::vector<StateDigest> DigestGame();

// The 64-bit FNV-1a hash the digests use, going on from hash.
inline constexpr std::uint64_t kHashStart = 0xCBF29CE484222325ull;
std::uint64_t HashBytes(const void* data, std::size_t size, std::uint64_t hash = kHashStart);
