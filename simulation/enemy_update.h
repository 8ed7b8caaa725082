// The enemies' turn in the world update: each behaviour, ordinary or boss, by its kind. Apart
// from the enemy table, which every behaviour reads.
#pragma once

// Runs the behaviour of every active, living enemy.
void UpdateEnemies();
