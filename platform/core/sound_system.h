// Start and end of the kit's sound layer; without a device it runs silent.
#pragma once

namespace kitcore {
void StartSoundSystem();
void EndSoundSystem();
}  // namespace kitcore
