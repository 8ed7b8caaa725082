/*
 * Plays sound effects from the table by index, telling any registered observer first; an
 * out-of-range index is dropped before either happens.
 */
#include "simulation/sound_events.h"

#include <iterator>

#include "platform/sound.h"
#include "state/asset_tables.h"

namespace {
SoundEffectObserver observer;
}

void PlaySoundEffect(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(soundEffects))) return;
  if (observer) observer(index);
  PlaySound(soundEffects[index], 1, 1);
}

void SetSoundEffectObserver(SoundEffectObserver o) { observer = o; }
