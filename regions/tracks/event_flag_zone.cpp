/*
 * Tests points against a flag's outline, the label strip first and then the two slanted feet,
 * whose reach is worked out afresh for the point's row.
 */
#include "regions/tracks/event_flag_zone.h"

namespace {

// How far a foot reaches in from its side on the row of py.
int FootWidth(const Rect& r, int py, int slope) { return (r.y + r.height - py - 1) / 2 + slope; }

bool InRows(const Rect& r, int py) { return py >= r.y && py < r.y + r.height; }

}  // namespace

bool EventFlagZone::HitTest(Point p) const noexcept {
  if (p.x >= rect.x && p.x < rect.Right() && p.y >= rect.y && p.y <= rect.y + kLabelRows) return true;
  return HitLeftEdge(p) || HitRightEdge(p);
}

bool EventFlagZone::HitLeftEdge(Point p) const noexcept {
  if (leftSlope == 0 || !InRows(rect, p.y)) return false;
  // With a height of 20 and a slope of 3, the foot is 19 / 2 + 3 = 12 pixels wide on the top row
  // and 3 on the bottom row.
  return p.x >= rect.x && p.x < rect.x + FootWidth(rect, p.y, leftSlope);
}

bool EventFlagZone::HitRightEdge(Point p) const noexcept {
  if (rightSlope == 0 || !InRows(rect, p.y)) return false;
  return p.x >= rect.Right() - FootWidth(rect, p.y, rightSlope) && p.x < rect.Right();
}
