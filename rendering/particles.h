// The ambient particles of each stage.
#pragma once

void DrawAmbientParticles();
