// The kit's text in the default font. Strings are UTF-8.
#pragma once

int SetTextSize(int size);
int SetTextWeight(int weight);
int DrawPlainText(int x, int y, const char* text, unsigned int colour, unsigned int edgeColour);
// printf-style into at most 2047 bytes, then drawn as DrawPlainText.
int DrawFormattedText(int x, int y, unsigned int colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
