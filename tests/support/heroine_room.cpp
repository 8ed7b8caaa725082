/*
 * Builds the plain room and places the heroine in it standing, falling or just hit. Each placement
 * steps the world with no key until she settles, then clears the sound log so that a test hears
 * only its own sounds.
 */
#include "tests/support/heroine_room.h"

#include <gtest/gtest.h>

#include "simulation/player.h"
#include "tests/support/world_harness.h"

namespace testing_support {

using world::player;

std::vector<std::string> RoomArt() {
  std::vector<std::string> art(30, std::string(40, ' '));
  art[28] = art[29] = std::string(40, '#');
  return art;
}

void EnterRoom(const std::vector<std::string>& art) {
  ResetWorld();
  LoadFixtureMap(art);
}

void StandAt(double x, int dir) {
  PlaceHeroineOnFloor(x, kRoomFloorRow);
  player.facing = player.moveDir = dir;
  StepWorld(kNoKey, 40);
  // These checks stop the test if she has not landed, or if the steps turned her around.
  ASSERT_EQ(player.airborne, 0);
  ASSERT_EQ(player.facing, dir);
  ClearSoundLog();
}

void FloatAt(double x, double y) {
  PlaceHeroine(x, y);
  StepWorld(kNoKey, 10);
  ASSERT_EQ(player.airborne, 1);
  ClearSoundLog();
}

void HitFrom(int sourceSide, int damage) {
  player.hurt = 1;
  player.controlLock = 1;
  player.facing = sourceSide;
  // For sides 0 and 1, 1 - side is the other side, so she is pushed away from the source.
  player.moveDir = 1 - sourceSide;
  player.hp -= damage;
}

}  // namespace testing_support
