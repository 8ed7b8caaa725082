// The kit's text in the default font. Strings are UTF-8.
// IPAGothic through FreeType, monochrome with hinting; 11 px and weight 1 (the regular face) after
// the kit starts. Each glyph pixel is drawn in the colour at alpha 255 under the current blend mode
// and brightness; (x, y) is the top-left of the line, the baseline lies one ascender below.
#pragma once

// Pixel height of later text, 1..256; anything else is refused (-1).
int SetTextSize(int size);
// 0..9 (clamped); above 1 the glyphs are emboldened.
int SetTextWeight(int weight);
// edgeColour has no effect: the default font has no edge.
int DrawPlainText(int x, int y, const char* text, unsigned int colour, unsigned int edgeColour);
// printf-style into at most 2047 bytes, then drawn as DrawPlainText.
int DrawFormattedText(int x, int y, unsigned int colour, const char* format, ...) __attribute__((format(printf, 4, 5)));
