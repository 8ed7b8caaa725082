#include "simulation/player_actions.h"

void UpdatePlayerActions() {}

void EndPlayerAction() {}

void UpdatePlayerHurt() {}
