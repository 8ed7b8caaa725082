// The heroine in a plain room: a 40x30-tile room with a solid floor, and the few ways the action
// tests put her in it.
#pragma once
#include <string>
#include <vector>

namespace testing_support {

// A room of 40x30 tiles (640x480 pixels) with a solid floor from tile row 28 (pixel row 448).
inline constexpr int kRoomFloorRow = 448;
inline constexpr double kRoomStandY = kRoomFloorRow - 43;

std::vector<std::string> RoomArt();
// A fresh world on the room, or on other art.
void EnterRoom(const std::vector<std::string>& art = RoomArt());
// Standing still long enough for the jump counters to settle, facing dir.
void StandAt(double x, int dir = 1);
// High in the air, falling, for a few frames already.
void FloatAt(double x, double y);
// What a hit from one side does before her steps run: she faces the source and is pushed away.
void HitFrom(int sourceSide, int damage);

}  // namespace testing_support
