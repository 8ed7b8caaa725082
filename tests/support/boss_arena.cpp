/*
 * Builds the arena every boss test starts from: a seeded reset of the world, a map of twelve open
 * rows over three solid ones, the heroine on the floor and one active boss in slot 0.
 */
#include "tests/support/boss_arena.h"

#include <string>
#include <vector>

#include "simulation/boss_common.h"
#include "simulation/player.h"
#include "tests/support/world_harness.h"

namespace testing_support {

EnemyRecord& LoadBossArena(int scene, EnemyKind kind, double heroineX, unsigned seed) {
  ResetWorld(seed);
  std::vector<std::string> rows(12, std::string(20, ' '));
  // Twelve open rows above the floor put its top at pixel row 192 (12 x 16), the height the
  // heroine is placed at.
  for (int r = 0; r < 3; ++r) rows.push_back(std::string(20, '#'));
  LoadFixtureMap(rows, scene);
  PlaceHeroineOnFloor(heroineX, 192);
  ResetBossPicks();
  // Row 11 is the last open row, just above the floor.
  world::enemies[0] = BuildEnemyRecord(kind, 17, 11);
  world::enemies[0].active = 1;
  enemyCount = 1;
  return world::enemies[0];
}

void PutHeroineCentreAt(double centreX) { world::player.x = centreX - world::player.width / 2; }

}  // namespace testing_support
