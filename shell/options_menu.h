// The options menu, opened from the title menu. It never changes the scene.
#pragma once

void RunOptionsMenu();
