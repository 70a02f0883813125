// The Curve pane's pixels: the scale header, the time background with the
// scale lines and the grid, the curve with its fill, the only selected
// point's value readout and mark, the preview of a move of several points,
// the segment, the cursors and the side column.
#include <algorithm>
#include <string>

#include "core/system/font.h"
#include "editor/profiles/curve_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/editor_view_services.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/knobs/curve_canvas.h"
#include "gui/painter/painter.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "regions/curve/curve_region.h"
#include "regions/curve/curve_scale.h"

namespace {

// About half of 255, so what lies under the readout's box shows through.
constexpr std::uint8_t kReadoutAlpha = 128;
constexpr int kReadoutGap = 7;
// Longer value texts are cut to this many characters before the box is measured.
constexpr std::size_t kReadoutLength = 32;
constexpr std::uint8_t kPreviewAlpha = 128;
constexpr ColorValue kPreviewShade = 0x000000;
constexpr ColorValue kPreviewMark = 0xFFFFFF;

// The curve painter's fills and pictures through the pane's painter.
class PainterCurveCanvas final : public CurveCanvas {
 public:
  // Holds only a reference, so the painter must outlive the canvas; Paint creates the canvas on
  // its stack for one DrawCurve call.
  explicit PainterCurveCanvas(Painter& painter) : painter_(painter) {}
  void FillRect(const Rect& rect, ColorValue color, std::uint8_t alpha) override {
    // The rectangle serves as its own clip, so any cutting to the pane has to happen before this
    // call.
    painter_.FillRectClipped(rect, color, alpha, rect);
  }
  void DrawBitmap(Point at, Bitmap& bitmap, const Rect& clip) override {
    Rect area = clip;
    painter_.DrawBitmapPart(at, area, bitmap, 255);
  }

 private:
  Painter& painter_;
};

void DrawMark(Painter& painter, Bitmap& mark, Point at, const Rect& clip) {
  Rect area = clip;
  painter.DrawBitmapPart(at, area, mark, 255);
}

// Null unless exactly one event is selected and that event is a point; a single selected event of
// another kind gives null too.
const PointEvent* OnlySelectedPoint(const Sequence& curve) {
  if (curve.GetSelectedEventCount() != 1) return nullptr;
  for (const Event* e = curve.FirstEvent(); e != nullptr; e = curve.NextEvent(e))
    if (e->IsSelected()) return e->Kind() == EventKind::Point ? static_cast<const PointEvent*>(e) : nullptr;
  return nullptr;
}

}  // namespace

// Draws the readout first and the mark after it, so the mark stays on top where the two meet.
// Without a parameter the readout is left out, but the mark is still drawn.
void CurveRegion::PaintSelectedPoint(Painter& painter, LockToken& token, const Sequence& curve, ColorValue lineColor,
                                     const Rect& area) {
  const PointEvent* point = OnlySelectedPoint(curve);
  if (point == nullptr) return;
  const CurvePainter lane = LanePainter();
  const int x = lane.XOf(point->position);
  const int y = lane.YOf(point->value);
  if (const Parameter* parameter = CurveParameter(token)) {
    std::wstring text = parameter->FormatValueText(point->value, false, false);
    if (text.size() > kReadoutLength) text.resize(kReadoutLength);
    const Font* font = GetEditorViewServices().normalFont;
    painter.SelectFont(font);
    // Without a usable font height, 14 pixels stand in, so the box never collapses.
    const int textHeight = font != nullptr && font->LineHeight() > 0 ? font->LineHeight() : 14;
    const int boxWidth = painter.TextExtent(text.c_str(), text.size()).width + 4;
    const int boxHeight = textHeight + 4;
    const int left = std::max(area.x, x - boxWidth / 2);
    // The box sits 7 pixels above the point unless that would cross the pane's top. With a box 18
    // high, a point at row 25 gives top 0, while one at row 20 would give -5, so its box goes
    // below, at 27.
    int top = y - kReadoutGap - boxHeight;
    if (top < 0) top = y + kReadoutGap;
    const Rect box{left, top, boxWidth, boxHeight};
    painter.FillRectClipped(box, ResolveThemeColor(TimelineColors().timelineFill), kReadoutAlpha, area);
    painter.SetColor(TimelineColors().timelineText);
    painter.DrawText(box, area, kTextCenterHorizontally | kTextCenterVertically, text.c_str(), text.size());
  }
  if ((point->flags & event_flags::kPointShapeMask) == CurvePainter::kSplineShape) {
    // A spline point also shows the line between its two handles, drawn before the marks so that
    // they cover its ends.
    const CurveHandlePositions handles = lane.GetHandlePositions(*point);
    painter.SetColor(0);
    painter.DrawLine(handles.first, handles.second, area, true);
    // The first set of marks is for the focused pane, the second for a pane without focus.
    const std::size_t set = IsFocused() ? 0 : 1;
    SkinBitmaps& skin = ProgramSkin();
    DrawMark(painter, skin.splinePointMarks[set], {x - 5, y - 5}, area);
    DrawMark(painter, skin.tangentHandleMarks[set], {handles.first.x - 4, handles.first.y - 4}, area);
    DrawMark(painter, skin.tangentHandleMarks[set], {handles.second.x - 4, handles.second.y - 4}, area);
    return;
  }
  // The 9 by 9 square and the 7 by 7 one over it share the point as their centre, which leaves a
  // border one pixel wide around the line colour.
  painter.FillRectClipped({x - 4, y - 4, 9, 9}, 0, 255, area);
  painter.FillRectClipped({x - 3, y - 3, 7, 7}, lineColor, 255, area);
}

// Draws only during a drag of a selection of at least two events. DragRect is asked last and fills
// the frame that is shaded; the marks then show where the selected points would land, without
// changing the curve.
void CurveRegion::PaintMovePreview(Painter& painter, const Sequence& curve, const Rect& area) {
  Rect frame;
  if (!IsDragging() || dragMode != kSelectionDrag || curve.GetSelectedEventCount() < 2 || !DragRect(frame)) return;
  painter.FillRectClipped(frame, kPreviewShade, kPreviewAlpha, area);
  const CurvePainter lane = LanePainter();
  for (const Event* e = curve.FirstEvent(); e != nullptr; e = curve.NextEvent(e)) {
    if (!e->IsSelected() || e->Kind() != EventKind::Point) continue;
    const std::int64_t value = static_cast<const PointEvent*>(e)->value + press_.valueOffset;
    const int x = lane.XOf(e->position + TimeOffset());
    // Each mark is clamped on its own: 0x70000000 with an offset of 0x20000000 is drawn at full
    // scale, so points pushed past the limit gather on the edge row.
    const int y = lane.YOf(static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, kFullCurveValue)));
    painter.FillRectClipped({x - 2, y - 3, 4, 5}, kPreviewMark, kPreviewAlpha, area);
  }
}

// Works from back to front: the scale background, the curve, the selected point's readout and
// mark, then the move preview. The shared lock covers everything that reads the curve;
// PaintScaleEnd runs after its release.
void CurveRegion::Paint(Painter& painter, const Rect& clip) {
  const EditorView* view = View();
  if (view == nullptr) return;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    PaintScaleBackground(painter, token, clip);
    const Sequence* curve = EditedCurve(token);
    // IntersectRect trims this rectangle to the clip, and the trimmed area is what the curve and
    // its overlays are cut to. The background is painted even when there is no curve.
    Rect area = TimeArea();
    if (curve != nullptr && view->GetVisibleLength() > 0 && IntersectRect(area, clip)) {
      CurvePainter lane = LanePainter();
      const ColorValue line = ResolveThemeColor(ThemeColorRef(IsFocused() ? 5 : 7));
      lane.lineColor = line;
      const CurveRegionType* settings = Settings();
      // Turns a percentage into an alpha, rounding down: 50 gives 127 and 100 gives 255. Without
      // settings the fill is opaque.
      lane.fillAlpha = static_cast<std::uint8_t>((settings != nullptr ? settings->fillOpacity : 100) * 255 / 100);
      lane.gradient = &TimelineColors().paramGradient;
      // The canvas lets the curve painter draw through this painter.
      PainterCurveCanvas canvas(painter);
      lane.DrawCurve(canvas, token, *curve, CurveParameter(token), CurveDevice(token), area);
      PaintSelectedPoint(painter, token, *curve, line, area);
      PaintMovePreview(painter, *curve, area);
    }
  }
  PaintScaleEnd(painter, clip);
}
