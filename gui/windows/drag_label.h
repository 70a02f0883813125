#pragma once
// The layout of a drag's label image: a one-pixel black frame around a
// white box holding an optional icon at the left and the text.

#include <cstdint>

#include "gui/geometry/rect.h"

struct DragLabelLayout {
  PixelSize size;
  Point icon;  // top-left of the icon
  Point text;  // top-left of the text
};

// text: the text's extent; icon: the icon's size (0 by 0 without one).
DragLabelLayout LayOutDragLabel(PixelSize text, std::int32_t lineHeight, PixelSize icon);
