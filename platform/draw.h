// The kit's drawing into the 320x240 picture, and its images.
//
// Handles: loaded images are numbered from 1; 0 and -1 are never images, and every draw of them
// (or of any number not handed out) draws nothing and returns -1. Each cell of a tile sheet is a
// sub-rectangle of the sheet with its own handle.
//
// Pixel rules, so pictures stay the same from run to run:
// - The picture is opaque 0xFFRRGGBB; images keep straight (not premultiplied) alpha.
// - Coverage alpha is the texel's alpha with transparent 1, else 255; boxes, points and text 255.
// - Source colour c: the texel's; in mode 10 first inverted (255 - c); then times the brightness,
//   round(c * bright / 255).
// - a = alpha in mode 0 (partial alpha is blended there too; 0 is never seen), and
//   round(param * alpha / 255) in modes 1, 2 and 10. a = 0 leaves the pixel as it was.
// - Modes 0, 1, 10: out = round((c * a + d * (255 - a)) / 255). Mode 2: out = min(255, d + round(c * a / 255)).
// - Scaled and turned images are sampled nearest at pixel centres: a stretch from x1 to x2 shows
//   column floor((px + 0.5 - x1) * width / (x2 - x1)), so reversed corners mirror (likewise rows).
// - A turned image shows at (px, py) the texel at R(-angle) * ((px + 0.5, py + 0.5) - (cx, cy)) / scale
//   + (width / 2, height / 2): the angle turns clockwise on screen, and at angle 0 and scale 1 the
//   image starts at cx - ceil(width / 2). Quarter turns are exact.
// - Every draw is clipped to the picture with 64-bit or double extents, so any int coordinate is safe.
#pragma once
#include <cstdint>

inline constexpr int kPictureWidth = 320;
inline constexpr int kPictureHeight = 240;

// Mode 0 none, 1 alpha, 2 additive, 10 alpha with the source colours inverted; param clamped to 0..255.
// Any other mode is refused (-1) and the previous one stays.
int SetBlendMode(int mode, int param);
// Multiplies every later source colour by r/255, g/255, b/255 (each clamped to 0..255).
int SetDrawBrightness(int r, int g, int b);
// An opaque packed colour, 0xFFRRGGBB.
unsigned int GetColorValue(int r, int g, int b);

int DrawImage(int x, int y, int image, int transparent);
int DrawImageMirrored(int x, int y, int image, int transparent);
// Nothing for a rectangle of zero width or height.
int DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent);
// Nothing for a scale of 0 or below, or a scale or angle that is not finite.
int DrawImageRotated(int cx, int cy, double scale, double angle, int image, int transparent, int mirror);
// Covers x1 <= x < x2, y1 <= y < y2 with the corners in any order; filled 0 draws the box's
// one-pixel outline. The colour's alpha byte is ignored.
int DrawRectangle(int x1, int y1, int x2, int y2, unsigned int colour, int filled);
int DrawPoint(int x, int y, unsigned int colour);

// -1 when the file is missing or cannot be decoded (with a line in the log). PNG or JPEG, found
// by content; the path goes through ResolveDataPath.
int LoadImageFile(const char* path, int flag);
// Cuts one image into cells numbered row by row; 0, or -1 with the handles left as they were.
// A sheet smaller than its grid gives handles for its whole cells and 0 for the rest.
int LoadTileSheet(const char* path, int count, int perRow, int rows, int cellWidth, int cellHeight, int* handles,
                  int flag);
int GetImageSize(int image, int* width, int* height);
// A new image of transparent zeros (alpha 0), so it draws nothing until a capture fills it.
int MakeOffscreenImage(int width, int height, int flag);
// Copies the picture's [x1, x2) x [y1, y2) into an image of exactly that size, made opaque.
int CaptureScreenToImage(int x1, int y1, int x2, int y2, int image);
// An image's texels row by row, width * height of them as they are (alpha included): copied out,
// or copied in over the image's own. A saved game keeps a capture this way and puts it back.
// 0, or -1 for a number that is no image.
int GetImagePixels(int image, std::uint32_t* pixels);
int SetImagePixels(int image, const std::uint32_t* pixels);
