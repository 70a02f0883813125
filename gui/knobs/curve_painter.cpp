// Drawing a curve: flat stretches, steps, lines and evaluated curves from
// the visible points only, marks and handles.
#include "gui/knobs/curve_painter.h"

#include <algorithm>
#include <cstdlib>

#include "gui/bitmap/bitmap.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/knobs/curve_canvas.h"
#include "gui/knobs/curve_line_writer.h"
#include "model/curves/curve_cache.h"
#include "model/curves/curve_segment.h"
#include "model/devices/parameter.h"
#include "model/sequences/sequence.h"

namespace {

// The point events of a sequence, in list (time) order.
struct CurveListPoints {
  using Item = const PointEvent*;
  const Sequence& curve;

  Item PointFrom(const Event* e) const {
    while (e != nullptr && e->Kind() != EventKind::Point) e = curve.NextEvent(e);
    return static_cast<Item>(e);
  }
  Item First() const { return PointFrom(curve.FirstEvent()); }
  Item Next(Item item) const { return PointFrom(curve.NextEvent(item)); }
  static bool Valid(Item item) { return item != nullptr; }
  static std::int64_t TimeOf(Item item) { return item->position; }
  static const PointEvent& PointOf(Item item) { return *item; }
  static void SetSegment(CurveSegment& segment, Item from, Item to) { segment.SetFromPoints(from, to); }
};

// Prepared curve entries.
struct CurveEntryPoints {
  using Item = std::size_t;
  const std::vector<CurveEntry>& entries;

  static Item First() { return 0; }
  static Item Next(Item item) { return item + 1; }
  // An entry without a point ends the curve just as the end of the vector does, so PointOf may
  // dereference whatever passes here.
  bool Valid(Item item) const { return item < entries.size() && entries[item].point != nullptr; }
  std::int64_t TimeOf(Item item) const { return entries[item].position; }
  const PointEvent& PointOf(Item item) const { return *entries[item].point; }
  void SetSegment(CurveSegment& segment, Item from, Item to) const {
    segment.SetFromFlattened(&entries[from], &entries[to]);
  }
};

bool IsSelectedPoint(const PointEvent& p) { return (p.flags & event_flags::kSelected) != 0; }
std::uint8_t ShapeOf(const PointEvent& p) { return p.flags & event_flags::kPointShapeMask; }

// Carries one drawing call from points to columns: Curve splits the stretch between two points
// into straight pieces, Segment interpolates those column by column, and the writer merges the
// columns into rectangles. The painter's originValue and originY must be set before construction,
// because the fill span and the writer's style are taken from them there. Finish has to come last,
// or the writer's pending run stays undrawn.
class CurveDrawing {
 public:
  CurveDrawing(CurvePainter& painter, CurveCanvas& canvas, const Rect& clip)
      : p_(painter),
        clip_(clip),
        writer_(canvas, clip, {painter.lineColor, painter.lineAlpha, painter.fillAlpha, painter.originY}) {
    // The longer way from the origin to either end of the value range: an origin of 0x20000000
    // gives 0x60000000, so the farthest value lands on the last gradient colour.
    const std::int64_t span = std::max<std::int64_t>(p_.originValue, 0x80000000LL - p_.originValue);
    fillSpan_ = span > 0 ? span : 1;
  }

  // The column of a time at or after the one asked before (from the
  // column boundary when it is still the same column).
  std::int32_t ColumnOf(std::int64_t time) {
    if (haveColumn_ && time < nextBoundary_ && time >= columnStart_) return column_;
    column_ = p_.XOf(time);
    // TimeAtX gives the first time that falls in a column, so the two calls bracket this one: with
    // 1000 time units over 100 pixels, starting at time 0 and x 0, column 5 spans times 50 to 59.
    columnStart_ = p_.TimeAtX(column_);
    nextBoundary_ = p_.TimeAtX(column_ + 1);
    // Boundaries clamped at time 0 say nothing: map such times directly.
    haveColumn_ = columnStart_ > 0 && nextBoundary_ > columnStart_;
    return column_;
  }

  void Segment(std::int32_t x1, std::int64_t a, std::int32_t x2, std::int64_t b, bool selected) {
    // One column left of the clip is worked out too: the writer needs its row to join the first
    // visible column to it, while the clip keeps it from being painted.
    const std::int32_t from = std::max(x1, clip_.x - 1);
    const std::int32_t to = std::min(x2, clip_.Right());
    if (from >= to || x2 <= x1) return;
    const std::int32_t y1 = p_.YOf(a), y2 = p_.YOf(b);
    for (std::int32_t x = from; x < to; ++x) {
      std::int32_t y = y1;
      std::int64_t value = a;
      if (y1 != y2 || a != b) {
        // Measured from x1 and not from the clipped start, so a partial repaint meets the same
        // rows as a full one. From row 100 at x1 = 10 to row 60 at x2 = 30, column 15 gets 100 -
        // 40 * 5 / 20 = 90.
        const std::int64_t dx = x - x1, w = x2 - x1;
        y = static_cast<std::int32_t>(y1 + static_cast<std::int64_t>(y2 - y1) * dx / w);
        value = a + (b - a) * dx / w;
      }
      writer_.AddColumn(x, y, FillColorOf(value, selected));
    }
  }

  template <class Source>
  void Curve(const Source& source, typename Source::Item s, typename Source::Item r, std::int32_t xs,
             std::int32_t xr, bool selected) {
    const PointEvent& from = source.PointOf(s);
    const PointEvent& to = source.PointOf(r);
    const std::uint8_t shape = ShapeOf(from);
    if (shape == CurvePainter::kStepShape) {
      // A step holds its value up to the next point; the jump itself is drawn as a connector when
      // the following stretch begins.
      Segment(xs, from.value, xr, from.value, selected);
      return;
    }
    if (shape == CurvePainter::kLinearShape || xr <= clip_.x - 1 || xs >= clip_.Right()) {
      Segment(xs, from.value, xr, to.value, selected);
      return;
    }
    CurveSegment segment;
    segment.interpolate = 1;
    // The value of about one pixel row, 0x80000000 / 128 = 16777216 at height 128; a height under
    // 10 counts as 10, which also rules out a division by zero.
    segment.valueStep = 0x80000000LL / std::max<std::int64_t>(p_.height, 10);
    // Unless curveStep sets it, this is the time one column covers, and at least 1 when the view
    // shows less than one time unit per pixel.
    segment.minStep = p_.curveStep > 0 ? p_.curveStep
                                       : std::max<std::int64_t>(p_.width > 0 ? p_.timeSpan / p_.width : 1, 1);
    source.SetSegment(segment, s, r);
    const std::int64_t end = source.TimeOf(r);
    std::int64_t position = source.TimeOf(s);
    while (position < end && segment.Advance(position)) {
      const std::int32_t px1 = p_.XOf(segment.stepStart), px2 = p_.XOf(segment.stepEnd);
      Segment(px1, segment.stepStartValue, px2, segment.stepEndValue, selected);
      // Goes on by at least one time unit, so the loop ends even if a piece comes back with no
      // length.
      position = std::max(segment.stepEnd, position + 1);
    }
  }

  void Collapsed(std::int32_t x, std::int64_t a, std::int64_t b) { writer_.AddCollapsed(x, p_.YOf(a), p_.YOf(b)); }
  void Finish() { writer_.Finish(); }

 private:
  ColorValue FillColorOf(std::int64_t value, bool selected) const {
    // Without a fill the colour plays no part: one colour keeps runs long.
    if (p_.fillAlpha == 0) return 0;
    ColorValue color = p_.fillColor;
    if (color == kAutomaticColor) {
      const std::int64_t distance = std::llabs(value - static_cast<std::int64_t>(p_.originValue));
      // With fillSpan_ at 0x80000000, a distance of 0x40000000 gives index 127; larger results are
      // held at 255.
      const std::size_t index = static_cast<std::size_t>(std::min<std::int64_t>(distance * 255 / fillSpan_, 255));
      color = p_.gradient != nullptr ? ResolveThemeColor((*p_.gradient)[index]) : ResolveThemeColor(p_.lineColor);
    }
    if (selected && p_.highlightSelection) color = BlendColors(color, p_.selectionColor, 160);
    return color;
  }

  CurvePainter& p_;
  Rect clip_;
  CurveLineWriter writer_;
  std::int64_t fillSpan_ = 1;
  bool haveColumn_ = false;
  std::int32_t column_ = 0;
  std::int64_t columnStart_ = 0;
  std::int64_t nextBoundary_ = 0;
};

// Steps 1 to 8 of drawing a curve from any ordered source of points.
template <class Source>
void DrawCurveFrom(CurvePainter& p, CurveCanvas& canvas, const Source& source, std::uint32_t flatValue,
                   const Rect& clip) {
  p.originY = p.YOf(p.originValue);
  p.lastY = p.originY;
  const std::int32_t xFrom = std::max(p.left, clip.x - 1);
  const std::int32_t xTo = std::min(clip.Right(), p.left + p.width);
  if (xFrom >= xTo) return;
  const std::int64_t firstTime = p.TimeAtX(xFrom);
  const std::int64_t lastTime = p.TimeAtX(xTo);
  CurveDrawing drawing(p, canvas, clip);

  using Item = typename Source::Item;
  Item s = source.First();
  if (!source.Valid(s)) {
    drawing.Segment(xFrom, flatValue, xTo, flatValue, false);
  } else if (source.TimeOf(s) >= lastTime) {
    // Left of the first point the curve holds its value, as a paint that
    // reaches the point draws it.
    drawing.Segment(xFrom, source.PointOf(s).value, xTo, source.PointOf(s).value, false);
  } else {
    // Moves s to the last point at or before the left edge, since that point decides how the curve
    // enters the view; earlier points are passed without drawing.
    for (Item n = source.Next(s); source.Valid(n) && source.TimeOf(n) <= firstTime; n = source.Next(n)) s = n;
    std::int32_t xs = drawing.ColumnOf(source.TimeOf(s));
    if (source.TimeOf(s) > firstTime) drawing.Segment(xFrom, source.PointOf(s).value, xs, source.PointOf(s).value, false);
    for (;;) {
      Item r = source.Next(s);
      if (!source.Valid(r)) {
        drawing.Segment(xs, source.PointOf(s).value, xTo, source.PointOf(s).value, IsSelectedPoint(source.PointOf(s)));
        break;
      }
      std::int32_t xr = drawing.ColumnOf(source.TimeOf(r));
      if (xs == xr) {
        // The points that share a column only widen its vertical line:
        // their value range is all it needs.
        std::uint32_t low = source.PointOf(s).value, high = low;
        // Moves s to the column's last point, from which the next stretch leaves. Values 10, 90
        // and 40 in one column give one vertical line from 10 to 90, and the curve goes on from
        // 40.
        do {
          low = std::min(low, source.PointOf(r).value);
          high = std::max(high, source.PointOf(r).value);
          s = r;
          r = source.Next(s);
        } while (source.Valid(r) && drawing.ColumnOf(source.TimeOf(r)) == xs);
        drawing.Collapsed(xs, low, high);
        // With no point after the column, the next pass finds no successor of s either and draws
        // the closing level stretch.
        if (!source.Valid(r)) continue;
        xr = drawing.ColumnOf(source.TimeOf(r));
      }
      const bool selected = IsSelectedPoint(source.PointOf(s)) || IsSelectedPoint(source.PointOf(r));
      drawing.Curve(source, s, r, xs, xr, selected);
      if (xr >= xTo) break;
      s = r;
      xs = xr;
    }
  }
  drawing.Finish();

  // An origin of 0 lies on the lane's bottom row and gets no line.
  if (p.originValue > 0) {
    Rect line{p.left, p.originY, p.width, 1};
    if (IntersectRect(line, clip)) canvas.FillRect(line, p.lineColor, 32);
  }
}

// Hands the canvas its pending work when a drawing call returns.
struct FlushOnReturn {
  CurveCanvas& canvas;
  ~FlushOnReturn() { canvas.Flush(); }
};

void FillClipped(CurveCanvas& canvas, const Rect& rect, const Rect& clip, ColorValue color, std::uint8_t alpha) {
  Rect r = rect;
  if (IntersectRect(r, clip)) canvas.FillRect(r, color, alpha);
}

void DrawFrameOf(CurveCanvas& canvas, const Rect& r, const Rect& clip, ColorValue color) {
  FillClipped(canvas, {r.x, r.y, r.width, 1}, clip, color, 255);
  FillClipped(canvas, {r.x, r.Bottom() - 1, r.width, 1}, clip, color, 255);
  FillClipped(canvas, {r.x, r.y + 1, 1, r.height - 2}, clip, color, 255);
  FillClipped(canvas, {r.Right() - 1, r.y + 1, 1, r.height - 2}, clip, color, 255);
}

}  // namespace

// Draws the line first and then marks or handles on top, walking the points a second time for
// them. Marks win when both are asked for. Without a parameter, the origin and the level of an
// empty curve are both 0.
void CurvePainter::DrawCurve(CurveCanvas& canvas, LockToken&, const Sequence& curve, const Parameter* parameter,
                             const DeviceMap* device, const Rect& clip) {
  originValue = parameter != nullptr ? parameter->GetOriginValue(device) : 0;
  const std::uint32_t flatValue = parameter != nullptr ? parameter->GetDefaultValue(device) : 0;
  const CurveListPoints source{curve};
  const FlushOnReturn flush{canvas};
  DrawCurveFrom(*this, canvas, source, flatValue, clip);
  if (!showPointMarks && !showPointHandles) return;

  // Points this far outside the drawn columns can still show part of their sign: a mark spreads 1
  // pixel to each side, a handle frame 3.
  const std::int32_t reach = showPointMarks ? 1 : 4;
  const std::int32_t xFrom = std::max(left, clip.x - 1) - reach;
  const std::int32_t xTo = std::min(clip.Right(), left + width) + reach;
  const std::int64_t firstTime = TimeAtX(xFrom);
  for (const PointEvent* p = source.First(); p != nullptr; p = source.Next(p)) {
    if (p->position < firstTime) continue;
    const std::int32_t x = XOf(p->position);
    // Points come in time order, so the first one past the right edge ends the search.
    if (x > xTo) break;
    const std::int32_t y = YOf(p->value);
    if (showPointMarks) {
      FillClipped(canvas, {x - 1, y - 2, 3, 3}, clip, lineColor, 255);
      continue;
    }
    const bool selected = highlightSelection && IsSelectedPoint(*p);
    Bitmap* picture = selected ? selectedHandleImage : handleImage;
    if (ShapeOf(*p) == kSplineShape && picture != nullptr) {
      canvas.DrawBitmap({x - picture->width / 2, y - picture->height / 2}, *picture, clip);
      continue;
    }
    DrawFrameOf(canvas, {x - 3, y - 3, 7, 7}, clip, lineColor);
    if (selected)
      FillClipped(canvas, {x - 2, y - 2, 5, 5}, clip, selectionColor, 255);
    else
      FillClipped(canvas, {x - 2, y - 2, 5, 5}, clip, lineColor, 128);
  }
}

// Draws the line from prepared entries by the same steps as DrawCurve but without marks or
// handles, whatever the show flags say. originValue is set first, as DrawCurveFrom derives the
// origin row and the colour scale from it.
void CurvePainter::DrawPoints(CurveCanvas& canvas, const std::vector<CurveEntry>& entries, const Parameter* parameter,
                              const DeviceMap* device, const Rect& clip) {
  originValue = parameter != nullptr ? parameter->GetOriginValue(device) : 0;
  const std::uint32_t flatValue = parameter != nullptr ? parameter->GetDefaultValue(device) : 0;
  const FlushOnReturn flush{canvas};
  DrawCurveFrom(*this, canvas, CurveEntryPoints{entries}, flatValue, clip);
}
