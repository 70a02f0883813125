#pragma once
// The tiles an alpha-blended rectangle fill is made of: at most 256 x 256
// pixels each, row by row from the top-left corner, the last tile of a row
// and the tiles of the last row cut to what is left.

#include <vector>

#include "gui/geometry/rect.h"

inline constexpr int kAlphaTileSide = 256;

std::vector<Rect> PlanAlphaTiles(const Rect& area);
