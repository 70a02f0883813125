/*
 * Turns one change notice of a point into the columns to repaint. The flags, the count of selected
 * events and the point's shape first decide whether the whole lane is due. Otherwise the
 * neighbouring points bound the span, a minimum reach widens it and the lane's edges clip it.
 */
#include "regions/curve/curve_point_span.h"

#include <algorithm>

#include "model/events/event.h"
#include "model/sequences/sequence.h"

namespace {

constexpr int kPointReach = 5;
constexpr int kReadoutReach = 100;

bool IsSpline(const PointEvent& point) {
  return (point.flags & event_flags::kPointShapeMask) == CurvePainter::kSplineShape;
}

// Passes over events of other kinds and gives null when the list ends without a point.
const Event* PointStep(const Sequence& curve, const Event* from, bool forward) {
  for (const Event* e = forward ? curve.NextEvent(from) : curve.PreviousEvent(from); e != nullptr;
       e = forward ? curve.NextEvent(e) : curve.PreviousEvent(e))
    if (e->Kind() == EventKind::Point) return e;
  return nullptr;
}

}  // namespace

PointRepaint PointRepaintSpan(const Sequence& curve, const PointEvent& point, std::int32_t flags,
                              const CurvePainter& lane) {
  PointRepaint span;
  const bool removed = (flags & change_flags::kRemoved) != 0;
  const bool inserted = (flags & change_flags::kInserted) != 0;
  const bool selectionOnly = (flags & change_flags::kContentMask) == 0 && (flags & change_flags::kSelection) != 0;
  const int selected = curve.GetSelectedEventCount();
  const bool on = point.IsSelected();
  const bool spline = IsSpline(point);
  if (selectionOnly) {
    // The count is the one after the change: two with this point on means a second joined, one
    // with it off means a second left. A lone spline point brings or takes its handles, which can
    // lie far from its column.
    span.whole = (selected == 2 && on) || (selected == 1 && on && spline) || (selected == 1 && !on) ||
                 (selected == 0 && !on && spline);
  } else if (inserted) {
    span.whole = on && selected == 2;
  } else if (removed) {
    span.whole = on && spline && selected == 0;
  } else {
    span.whole = on && spline && selected == 1;
  }
  if (span.whole) return span;

  // In 64 bits: far out of a zoomed-in view a column saturates at the
  // int range, and a reach beyond it must not wrap.
  const std::int64_t right = std::int64_t{lane.left} + lane.width;
  const std::int64_t own = lane.XOf(point.position);
  const Event* before = nullptr;
  const Event* after = nullptr;
  if (removed) {
    // Out of the list: its neighbours by position.
    for (const Event* e = curve.FirstEvent(); e != nullptr; e = curve.NextEvent(e)) {
      // The break relies on the list being in order of position. Events at the removed point's own
      // position count as neither neighbour.
      if (e->Kind() != EventKind::Point) continue;
      if (e->position < point.position) before = e;
      if (e->position > point.position) {
        after = e;
        break;
      }
    }
  } else {
    before = PointStep(curve, &point, false);
    after = PointStep(curve, &point, true);
  }
  std::int64_t from = before != nullptr ? lane.XOf(before->position) : (removed ? lane.left : own);
  std::int64_t to = after != nullptr ? lane.XOf(after->position) : right;
  const bool readout = (on && selected == 1 && !removed) || (removed && on && selected == 0) ||
                       (selectionOnly && !on && selected == 0);
  const int reach = readout ? kReadoutReach : kPointReach;
  // The reach only ever widens: with the point at 200 and neighbours at 190 and 260, a reach of 5
  // leaves 190 to 260, one of 100 gives 100 to 300.
  from = std::min(from, own - reach);
  to = std::max(to, own + reach);
  // Wholly outside the lane, the span keeps its defaults, 0 to -1, which Empty() reports as
  // nothing to paint.
  if (to < lane.left || from >= right) return span;
  // Only the lane's columns, its right edge included.
  span.from = static_cast<int>(std::max<std::int64_t>(from, lane.left));
  span.to = static_cast<int>(std::min(to, right));
  return span;
}
