/*
 * Turns one row's origin and metrics into rectangles and points, all recomputed on each call, so
 * painting and hit testing agree whenever the fields do.
 */
#include "gui/views/object_row_geometry.h"

Rect ObjectRowGeometry::ExpanderBox() const {
  return {IconX() - levelWidth, CentredTop(expanderSize.height), expanderSize.width, expanderSize.height};
}

Point ObjectRowGeometry::CheckImageAt(int box) const {
  // With x 0, width 200, checkWidth 13 and margin 5, the images start at 161 and 180, two pixels
  // inside the click boxes at 159 and 178.
  const std::int32_t first = x + width - 2 * (checkWidth + 4) - margin;
  return {first + box * (checkWidth + 6), top + (rowHeight - checkWidth - 4) / 2 + 2};
}

Rect ObjectRowGeometry::CheckClickBox(int box) const {
  const std::int32_t right = x + width;
  const std::int32_t left = box == 0 ? right - 2 * (checkWidth + 4) - margin - 2 : right - (checkWidth + 4) - margin;
  return {left, top + (rowHeight - checkWidth - 4) / 2, checkWidth + 4, checkWidth + 4};
}

std::int32_t ObjectRowGeometry::MarkX(std::int32_t imageWidth, bool withCheckBoxes) const {
  std::int32_t markX = x + width - imageWidth - 4;
  // With those numbers this takes off 41, so the mark ends at 155, four pixels short of box 0.
  if (withCheckBoxes) markX -= 2 * (checkWidth + 4) + 2 + margin;
  return markX;
}

std::uint8_t DropBandAlpha(std::int32_t i, std::int32_t d) {
  // A band one line deep is that line at full strength (no fade to divide).
  if (d <= 1) return 128 + 48;
  const double fade = 1.0 - static_cast<double>(i) / (d - 1);
  return static_cast<std::uint8_t>(static_cast<int>(fade * fade * 128) + 48);
}
