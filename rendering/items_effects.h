// Items (gems, hearts) and the visual effects.
#pragma once

void DrawItems();
void DrawEffects();
