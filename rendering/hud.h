// The heads-up display over the stage picture: life, time gauge, lives, gems, the boss-rush clock
// and, in the boss rooms, the boss's life bar.
#pragma once

// Drawn last in every stage and boss frame. Caps the time gauge at 9000 as it draws it.
void DrawStageHud();

// Width in pixels of the boss bar's red part for a boss at hp of hpMax: 114 when full, 0 when a
// boss has no maximum (an empty bar), negative once the killing hit took it below 0.
int BossBarWidth(int hp, int hpMax);
