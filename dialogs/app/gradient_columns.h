#pragma once
// The columns of a gradation preview: from the low colour at the left to
// the high colour at the right, interpolated in hue, saturation and
// lightness; a grey end takes the other end's hue, so that a gradation from
// grey keeps one hue over its whole width.

#include <vector>

#include "gui/controls/theme_palette.h"

// One plain colour per column; width below 2 gives the low colour alone
// (or nothing for 0).
std::vector<ColorValue> GradientColumns(ColorValue low, ColorValue high, int width);
