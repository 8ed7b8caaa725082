// The blend mode and brightness in force, which SetBlendMode and SetDrawBrightness set and every
// draw reads (defined in raster.cpp).
#pragma once

namespace kitcore {

struct DrawState {
  int mode = 0;
  unsigned param = 0;
  unsigned bright[3] = {255, 255, 255};
};
extern DrawState drawState;

}  // namespace kitcore
