#pragma once
// Where the parts of one row of an object list stand: the icon's left edge,
// the tree lines, the expander box, the two parameter check boxes and the
// mark at the right edge, and the shading of the drop indicator's band.
// Painting and hit testing read the same numbers.

#include <cstdint>

#include "gui/geometry/rect.h"

struct ObjectRowGeometry {
  // The row area's left edge and width, the row's top and height.
  std::int32_t x = 0;
  std::int32_t width = 0;
  std::int32_t top = 0;
  std::int32_t rowHeight = 16;
  // One tree level: the indentation and the width of an icon cell.
  std::int32_t levelWidth = 16;
  std::int32_t depth = 1;
  PixelSize expanderSize;
  // The width of the check image, and the application's margin metric.
  std::int32_t checkWidth = 0;
  std::int32_t margin = 5;

  // The icon's left edge.
  std::int32_t IconX() const { return x + levelWidth * depth + levelWidth / 4; }
  // The vertical tree line of the level `levelsUp` above the row's own.
  std::int32_t LineX(std::int32_t levelsUp) const {
    return IconX() - levelWidth * (levelsUp + 1) + expanderSize.width / 2;
  }
  Rect ExpanderBox() const;
  // The top of a picture of that height centred in the row.
  std::int32_t CentredTop(std::int32_t height) const { return top + (rowHeight - height + 1) / 2; }
  // The check image of box 0 (shown in the rack) or 1 (shown in the mixer).
  Point CheckImageAt(int box) const;
  // The part of the row a click on box 0 or 1 toggles.
  Rect CheckClickBox(int box) const;
  // The left edge of the mark at the right edge.
  std::int32_t MarkX(std::int32_t imageWidth, bool withCheckBoxes) const;
};

inline bool RectHoldsPoint(const Rect& rect, Point point) {
  return point.x >= rect.x && point.x < rect.Right() && point.y >= rect.y && point.y < rect.Bottom();
}

// The alpha of line i (0 at the boundary) of a drop band d lines deep on
// each side of a row boundary: darkest at the boundary, 48 at the far end.
std::uint8_t DropBandAlpha(std::int32_t i, std::int32_t d);
