#include "simulation/items.h"

namespace world {
ItemRecord items[kItemSlots];
}

void SpawnItems(int, int, int, int, int) {}

void UpdateItems() {}
