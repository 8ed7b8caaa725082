// Placeholder until the ambient particles land.
#include "rendering/particles.h"

void DrawAmbientParticles() {}
