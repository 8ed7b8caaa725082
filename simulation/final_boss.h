// The final boss: a ground phase (wave, floor beam, hop and dive, dash into the air) and an air
// phase (air dash, gliding volley, dive back down), switched by a count of its random draws.
#pragma once

// One frame of the final boss in enemy slot index; a slot outside the table does nothing.
void UpdateFinalBoss(int index);

// The boss's phase as its attacks keep it in bossSequenceCounter: true while it fights in the air.
bool FinalBossInAir();
