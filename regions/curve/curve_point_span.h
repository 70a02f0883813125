#pragma once
// The columns of a Curve pane that a change notice of one Point event can
// affect: from the point's neighbours' columns (the lane's edges where it
// has none), reaching at least 5 columns beyond its own and 100 where the
// value readout of an only selected point appears or goes; the whole lane
// where a spline point's handles or a second selected event come or go.
// The columns never reach beyond the lane (its right edge included).

#include <cstdint>

#include "gui/knobs/curve_painter.h"

class Sequence;
struct PointEvent;

struct PointRepaint {
  bool whole = false;
  // Columns [from, to]; none when to < from.
  int from = 0;
  int to = -1;
  bool Empty() const noexcept { return !whole && to < from; }
};

// flags: the curve's change flags of the notice (inserted, removed, fields
// or selection).
PointRepaint PointRepaintSpan(const Sequence& curve, const PointEvent& point, std::int32_t flags,
                              const CurvePainter& lane);
