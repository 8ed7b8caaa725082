// Drives the stage world on small maps drawn as ASCII art, with scripted keys, a seeded random
// generator and a log of the sound effects played.
#pragma once
#include <string>
#include <vector>

namespace testing_support {

// Keys held during a world step.
enum Key : unsigned {
  kNoKey = 0,
  kLeft = 1u << 0,
  kRight = 1u << 1,
  kUp = 1u << 2,
  kDown = 1u << 3,
  kAttack = 1u << 4,
  kJump = 1u << 5,
  kProjectile = 1u << 6,
  kSpecial = 1u << 7,
  kPause = 1u << 8,
};

// Puts the whole world, the input and the run globals back to zero, installs the headless backend,
// seeds the random generator, starts a fresh sound log, and sets the phase to Playing.
void ResetWorld(unsigned seed = 1);

// A map from art: one string per tile row, one character per tile column; '#' a Solid tile,
// '=' a one-way platform tile, anything else empty. Sets scene, mapRows, mapColumns and the tile
// codes, then builds the grid.
void LoadFixtureMap(const std::vector<std::string>& rows, int scene = 2);

// The heroine standing still with her box's top-left corner at (x, y): 16x43, walk speed 2,
// facing right, on the ground, life 8.
void PlaceHeroine(double x, double y);
// The same, with her feet (the lowest row of her box) on the row above floorRow.
void PlaceHeroineOnFloor(double x, int floorRow);

// One frame of the world with these keys held.
void StepWorld(unsigned keys = kNoKey);
// frames frames with the same keys.
void StepWorld(unsigned keys, int frames);

// Sound effect indexes played since the last reset or clear.
const std::vector<int>& SoundLog();
void ClearSoundLog();
int CountSound(int index);

}  // namespace testing_support
