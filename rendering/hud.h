// The heads-up display over the stage picture.
#pragma once

void DrawStageHud();
