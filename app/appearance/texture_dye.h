#pragma once
// Dyeing a texture with a theme colour: every pixel takes the colour's hue
// and saturation, and a lightness that keeps its distance from the
// texture's mean lightness, so that the texture's pattern survives while its
// overall lightness becomes the colour's.

#include <cstdint>

#include "gui/bitmap/bitmap.h"

// The integer mean of (max + min) / 2 over the colour channels of every
// pixel; 0 for an empty bitmap.
int MeanLightness(Bitmap& bitmap);
// Every pixel to lightness m = colour lightness + own lightness - mean:
// black at m <= 0, white at m >= 255, else the colour's hue and saturation
// at m. Alpha is kept.
void DyeWithColor(Bitmap& bitmap, ColorValue color, int meanLightness);
