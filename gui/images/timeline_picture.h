#pragma once
// A project's timeline picture as the lanes show it: the decoded image made
// opaque at 32 bits, veiled with the timeline colour below full opacity,
// and, when tinted, recoloured in that colour's hue and saturation with
// each pixel's lightness moved by the colour's lightness minus the image's
// mean lightness (and 15 more).

#include <cstdint>

#include "gui/controls/theme_palette.h"

class Bitmap;

// Replaces the decoded picture by its prepared form; opacity in percent.
// An empty picture stays empty.
void PrepareTimelinePicture(Bitmap& picture, ColorValue timelineColor, int opacity, bool tint);
