// Placeholder sound layer until the mixer lands: no sound system, every call fails quietly.
#include "platform/core/sound_system.h"
#include "platform/sound.h"

namespace kitcore {
void StartSoundSystem() {}
void EndSoundSystem() {}
}  // namespace kitcore

int LoadSound(const char*, int, int) { return -1; }
int PlaySound(int, int, int) { return -1; }
int SetSoundVolume(int, int) { return -1; }
int StopSound(int) { return -1; }
int IsSoundPlaying(int) { return -1; }
