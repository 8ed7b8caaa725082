// The kit's drawing into the 320x240 picture, and its images.
// Handles of loaded images are never 0 or -1; both draw nothing.
#pragma once

inline constexpr int kPictureWidth = 320;
inline constexpr int kPictureHeight = 240;

// Mode 0 none, 1 alpha, 2 additive, 10 alpha with the source colours inverted; param clamped to 0..255.
int SetBlendMode(int mode, int param);
// Multiplies every later source colour by r/255, g/255, b/255 (each clamped to 0..255).
int SetDrawBrightness(int r, int g, int b);
// An opaque packed colour, 0xFFRRGGBB.
unsigned int GetColorValue(int r, int g, int b);

int DrawImage(int x, int y, int image, int transparent);
int DrawImageMirrored(int x, int y, int image, int transparent);
int DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent);
int DrawImageRotated(int cx, int cy, double scale, double angle, int image, int transparent, int mirror);
// Covers x1 <= x < x2, y1 <= y < y2 with the corners in any order.
int DrawRectangle(int x1, int y1, int x2, int y2, unsigned int colour, int filled);
int DrawPoint(int x, int y, unsigned int colour);

// -1 when the file is missing or cannot be decoded (with a line in the log).
int LoadImageFile(const char* path, int flag);
// Cuts one image into cells numbered row by row; 0, or -1 with the handles left as they were.
int LoadTileSheet(const char* path, int count, int perRow, int rows, int cellWidth, int cellHeight,
                  int* handles, int flag);
int GetImageSize(int image, int* width, int* height);
int MakeOffscreenImage(int width, int height, int flag);
int CaptureScreenToImage(int x1, int y1, int x2, int y2, int image);
