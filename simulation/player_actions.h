// The heroine's actions (attacks, slide, air jump, knife, time stop) and the hurt sequence.
#pragma once

void UpdatePlayerActions();
// Ends every running action at once and realigns her directions.
void EndPlayerAction();
void UpdatePlayerHurt();
