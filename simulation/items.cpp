#include "simulation/items.h"

#include <cmath>

#include "platform/random.h"
#include "simulation/object_probes.h"
#include "simulation/player.h"
#include "simulation/sound_events.h"
#include "simulation/stage_map.h"
#include "state/run_values.h"

namespace world {
ItemRecord items[kItemSlots];
}

namespace {

using world::items;
using world::player;

struct KindInfo {
  int size;
  int points;
  int gauge;
  int life;
  int checkpoint;  // what picking it up makes of checkpoint, 0 for a gem
  int sound;       // a sound:: name
};

constexpr KindInfo kKinds[kItemKinds] = {
    {9, 1, 150, 0, 0, sound::kItem},     // SmallGem
    {12, 2, 200, 0, 0, sound::kItem2},   // MidGem
    {12, 6, 400, 0, 0, sound::kItem3},   // BigGem
    {12, 15, 600, 0, 0, sound::kItem3},  // LargeGem
    {36, 0, 0, 3, 1, sound::kItem3},     // CheckpointHeart1
    {36, 0, 0, 5, 2, sound::kItem3},     // CheckpointHeart2
};

const KindInfo* InfoOf(std::int32_t kind) { return kind >= 0 && kind < kItemKinds ? &kKinds[kind] : nullptr; }

bool IsHeart(std::int32_t kind) {
  return kind == static_cast<int>(ItemKind::CheckpointHeart1) || kind == static_cast<int>(ItemKind::CheckpointHeart2);
}

// The fountain's constants are single precision, as the drops were tuned with them.
constexpr double kSinglePi = 3.1415927410125732;
constexpr int kHomingAge = 30;
constexpr int kLifetime = 600;
constexpr double kGravity = 0.1;

// Bounds the snap loops: a snap never needs to walk further than the grid is wide or tall.
constexpr int kMaxSnapSteps = kGridColumns + kGridRows;

int FreeSlot() {
  for (int i = 0; i < kItemSlots; ++i)
    if (items[i].active == 0) return i;
  return -1;
}

void MoveFreeDrop(ItemRecord& it) {
  const int hw = it.width / 2;
  it.vy += kGravity;
  if (ProbeWallForObject(it.x + hw, it.y + it.height - 1, it.vx) != 0)
    it.vx = -it.vx;
  else
    it.x += it.vx;
  if (ProbeFloorForObject(it.x + hw, it.y + it.height - 2, it.vy) != 0) {
    // A slow landing stops it dead; a fast one bounces back at half speed.
    if (it.vy <= 0.5) it.vy = 0;
    it.vy *= -0.5;
    it.vx *= 0.5;
  } else {
    it.y += it.vy;
  }
}

void MoveHomingDropBouncing(int i) {
  ItemRecord& it = items[i];
  const int hw = it.width / 2;
  it.vy += kGravity;
  if (ProbeWallForObject(it.x + hw, it.y + it.height, it.vx) != 0) {
    if (it.vx != 0) PushItemSideways(i);
    it.vx = -it.vx;
  } else {
    it.x += it.vx;
  }
  if (ProbeFloorForObject(it.x + hw, it.y + it.height, it.vy) != 0) {
    PushItemDown(i);
    it.vy *= -0.9;
    it.vx *= -0.9;
  } else {
    it.y += it.vy;
  }
}

void MoveHoming(ItemRecord& it) {
  const double s = std::sqrt(it.vx * it.vx + it.vy * it.vy);
  const double dx = (it.x + it.width / 2) - HeroineCentreX();
  const double dy = (it.y + it.height / 2) - HeroineCentreY();
  const double d = std::sqrt(dx * dx + dy * dy);
  // Right on her centre there is no direction to fly: no pull, and a straight flight stops.
  const double ux = d > 0 ? dx / d : 0;
  const double uy = d > 0 ? dy / d : 0;
  if (s < 3.0) {
    it.vx -= 0.5 * ux;
    it.vy -= 0.5 * uy;
  } else {
    it.vx = -8 * ux;
    it.vy = -8 * uy;
  }
  it.x += it.vx;
  it.y += it.vy;
}

bool TouchesHeroine(const ItemRecord& it) {
  return player.x <= it.x + it.width && player.y <= it.y + it.height && it.x <= player.x + player.width &&
         it.y <= player.y + player.height;
}

void PickUp(ItemRecord& it) {
  const KindInfo* info = InfoOf(it.kind);
  if (info != nullptr) {
    player.points += info->points;
    if (player.timeStopActive == 0) player.timeGauge += info->gauge;
    // No cap here: the scene clamps life after the whole world update.
    player.hp += info->life;
    if (info->checkpoint == 2 || (info->checkpoint == 1 && checkpoint != 2)) checkpoint = info->checkpoint;
    PlaySoundEffect(info->sound);
  }
  it.active = 0;
}

bool LeftBehind(const ItemRecord& it) {
  if (IsHeart(it.kind)) return false;
  return it.y < 0 || it.y > mapRows * 16 || it.x < player.x - 320 || it.x > player.x + 320 || it.y < player.y - 240 ||
         it.y > player.y + 240 || it.age >= kLifetime;
}

}  // namespace

void SpawnItems(int count, int kind, int mode, int x, int y) {
  const KindInfo* info = InfoOf(kind);
  if (info == nullptr) return;
  for (int i = 1; i <= count; ++i) {
    const int slot = FreeSlot();
    if (slot < 0) return;
    ItemRecord& it = items[slot];
    it.x = x;
    it.y = y;
    it.kind = kind;
    it.mode = mode;
    it.active = 1;
    it.age = 0;
    it.motion = static_cast<int>(ItemMotion::Bouncing);
    // Fanned evenly over the upper half circle, the first item to the right.
    const float a = static_cast<float>(i * kSinglePi / (count + 1.0));
    const float c = static_cast<float>(std::cos(static_cast<double>(a)));
    const float s = static_cast<float>(std::sin(static_cast<double>(a)));
    const int r = 10 + RandomUpTo(20);
    it.vx = 1.5 * c;
    it.vy = -static_cast<double>(s) * r / 10;
    it.width = info->size;
    it.height = info->size;
  }
}

void UpdateItems() {
  for (int i = 0; i < kItemSlots; ++i) {
    ItemRecord& it = items[i];
    if (it.active == 0) continue;

    switch (static_cast<ItemMode>(it.mode)) {
      case ItemMode::FreeDrop:
        ++it.age;
        if (it.motion == static_cast<int>(ItemMotion::Bouncing)) MoveFreeDrop(it);
        break;
      case ItemMode::HomingDrop:
        ++it.age;
        if (it.age == kHomingAge) it.motion = static_cast<int>(ItemMotion::Homing);
        if (it.motion == static_cast<int>(ItemMotion::Homing))
          MoveHoming(it);
        else if (it.motion == static_cast<int>(ItemMotion::Bouncing))
          MoveHomingDropBouncing(i);
        break;
      case ItemMode::Placed:
      default: break;
    }

    if (!PhaseIs(StagePhase::Dying) && TouchesHeroine(it)) {
      PickUp(it);
      continue;
    }
    if (LeftBehind(it)) it.active = 0;
  }
}

void PushItemSideways(int index) {
  if (index < 0 || index >= kItemSlots) return;
  ItemRecord& it = items[index];
  const double s = it.vx > 0 ? 1 : -1;
  for (int step = 0; step < kMaxSnapSteps; ++step) {
    if (ProbeWallForObject(it.x + it.width / 2, it.y + it.height, s) != 0) return;
    // Off the map's sides there is no wall left to meet.
    const std::int32_t column = TruncToInt(it.x + it.width / 2);
    if (column < 0 || column >= GridWidth()) return;
    it.x += s;
  }
}

void PushItemDown(int index) {
  if (index < 0 || index >= kItemSlots) return;
  ItemRecord& it = items[index];
  // After an upward bounce, or at a standstill, this walks down with nothing to meet: it stops at
  // the map's bottom row and the item falls out of the map by its own motion.
  const double s = it.vy > 0 ? 1 : (it.vy < 0 ? -1 : 0);
  for (int step = 0; step < kMaxSnapSteps; ++step) {
    if (ProbeFloorForObject(it.x + it.width / 2, it.y + it.height - 1, s) != 0) return;
    if (TruncToInt(it.y + it.height - 1) >= GridHeight() - 1) return;
    it.y += 1;
  }
}

void ResetItems() {
  for (ItemRecord& it : items) it = ItemRecord{};
}
