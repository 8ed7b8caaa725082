// A tiny 5x7 bitmap font for lettering drawn into pictures, so the generator
// needs no font installed on the machine.
#pragma once
#include <string>
#include "canvas.h"

namespace datagen {

// Width in pixels of `text` at `scale` (6 px per glyph cell, no trailing gap).
int TextWidth(const std::string& text, int scale);
// Draws `text` with its top-left at (x, y); characters the font lacks are
// drawn as blanks.
void DrawText(Canvas& c, int x, int y, const std::string& text, Rgba colour, int scale = 1);
// Text with a one-pixel (times scale) drop shadow, centred on cx.
void DrawTextCentred(Canvas& c, int cx, int y, const std::string& text, Rgba colour, Rgba shadow, int scale = 1);

}  // namespace datagen
