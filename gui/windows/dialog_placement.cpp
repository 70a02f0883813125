#include "gui/windows/dialog_placement.h"

Point CentreOver(const Rect& owner, PixelSize size) {
  return {owner.x + (owner.width - size.width) / 2, owner.y + (owner.height - size.height) / 2};
}

namespace {

int ClampEdge(int start, int length, int areaStart, int areaLength) {
  if (start < areaStart) return areaStart;
  const int excess = start + length - (areaStart + areaLength);
  return excess > 0 ? start - excess : start;
}

}  // namespace

Point ClampIntoWorkArea(const Rect& rect, const Rect& workArea) {
  return {ClampEdge(rect.x, rect.width, workArea.x, workArea.width),
          ClampEdge(rect.y, rect.height, workArea.y, workArea.height)};
}
