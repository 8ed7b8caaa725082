// Release of every loaded image when the kit ends.
#pragma once

namespace kitcore {
void ReleaseAllImages();
void ResetDrawState();
}  // namespace kitcore
