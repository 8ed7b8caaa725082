// Every sound effect the world plays goes through here, so tests can log them.
#pragma once

#include "state/asset_tables.h"

// Plays soundEffects[index] (a sound:: name) in the background from its start; an index outside the table plays
// nothing.
void PlaySoundEffect(int index);

// Called with the index of every effect played (tests); nullptr for none.
using SoundEffectObserver = void (*)(int index);
void SetSoundEffectObserver(SoundEffectObserver observer);
