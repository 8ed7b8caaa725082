// Placeholder until the item and effect sprites land.
#include "rendering/items_effects.h"

void DrawItems() {}
void DrawEffects() {}
