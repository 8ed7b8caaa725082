// A boss arena for tests: 15 x 20 tiles, open air above a solid floor whose top is pixel row 192,
// walls at the map's edges, the heroine standing at the left and the scene's boss in slot 0.
#pragma once
#include "simulation/enemies.h"

namespace testing_support {

// Resets the world (seeded), loads the arena as scene, puts the heroine on the floor at x
// heroineX and builds the boss of kind at its cell (17, 11), active. Phase Playing. Returns slot 0.
EnemyRecord& LoadBossArena(int scene, EnemyKind kind, double heroineX = 32, unsigned seed = 1);

// Moves the heroine so her centre x is at centreX (her feet stay where they are).
void PutHeroineCentreAt(double centreX);

}  // namespace testing_support
