// The painting helpers of the timeline panes.
#include "editor/view/timeline_region.h"

#include <algorithm>

#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/bitmap/bitmap.h"
#include "gui/controls/color_setup.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "model/sequences/sequence.h"

namespace {

constexpr std::uint8_t kRangeAlpha = 128;
constexpr std::uint8_t kLoopAlpha = 64;
constexpr std::uint8_t kCursorSideAlpha = 128;
constexpr std::uint8_t kCursorAlpha = 192;
constexpr std::uint8_t kColumnEdgeAlpha = 64;
constexpr int kEmbeddedRegionId = 65688;

ColorValue Palette(int index) { return ResolveThemeColor(ThemeColorRef(index)); }

}  // namespace

// Draws only the part of the rectangle inside the clip, and falls back to the plain panel colour
// when no texture is set or it is empty.
void PaintTexture(Painter& painter, const Rect& rect, const Rect& clip) {
  Rect r = rect;
  if (!IntersectRect(r, clip)) return;
  Bitmap* texture = GetTimelineServices().texture;
  if (texture == nullptr || texture->IsEmpty()) {
    painter.FillSolidRect(r, Palette(ThemePalette::kPanelBackground), r);
    return;
  }
  // The origin is fixed rather than taken from the clipped corner, so repainting a small part does
  // not depend on where the clip begins.
  painter.TileBitmap(r, *texture, {0, 0});
}

void PaintTexturedColumn(Painter& painter, const Rect& column, const Rect& clip) {
  PaintTexture(painter, column, clip);
  painter.FillRectClipped({column.x, column.y, 1, column.height}, ShadeOf(TimelineRegion::kPanelSet, 3),
                          kColumnEdgeAlpha, clip);
}

// Takes no paint clip and cuts only to the pane, so a caller that passes a large rectangle has all
// of it filled.
void TimelineRegion::FillThemeRect(Painter& painter, LockToken& /*token*/, int colorSet, int shade, const Rect& rect) {
  painter.FillSolidRect(rect, ShadeOf(colorSet, shade), {0, 0, RectRef().width, RectRef().height});
}

void TimelineRegion::DrawGrid(Painter& painter, LockToken& token, int /*colorSet*/, int /*shade*/, const Rect& clip) {
  Rect area = clip;
  if (!IntersectRect(area, {0, 0, RectRef().width, RectRef().height})) return;
  // PlanGrid must run first, as the loop reads the lines from gridLines_. They share one colour
  // and differ in strength through their alpha.
  if (!PlanGrid(token, area)) return;
  const ColorValue color = ResolveThemeColor(TimelineColors().timelineGrid);
  for (const GridLine& line : gridLines_) painter.FillRectClipped({line.column, area.y, 1, area.height}, color, line.alpha, area);
}

// Paints from left to right: the header, the stretch before time zero, then the range itself with
// its grid. The variable x marks where the range may begin.
void TimelineRegion::FillRangeBackground(Painter& painter, LockToken& token, bool texturedHeader, int colorSet,
                                         const Rect& clip) {
  Rect area = clip;
  const EditorView* view = View();
  if (view == nullptr || !IntersectRect(area, {0, 0, RectRef().width, RectRef().height})) return;
  const int h = RectRef().height;
  const int first = view->FirstColumn();
  const int areaEnd = first + view->TimeAreaWidth();
  const Rect header{0, 0, first, h};
  if (texturedHeader)
    PaintTexture(painter, header, area);
  else
    painter.FillSolidRect(header, Palette(ThemePalette::kPanelBackground), area);

  int x = first;
  if (view->GetObjectVisibleStart() < 0) {
    // With the time area starting at column 100 and zero at column 160, a 60 pixel strip gets
    // shade -1 and x becomes 160. Later parts start there, so no grid is drawn before zero.
    const int zero = std::clamp(view->ObjectTimeToXClamped(token, 0), first, areaEnd);
    FillThemeRect(painter, token, colorSet, -1, Rect{first, 0, zero - first, h});
    x = zero;
  }
  // Cuts its span to x and areaEnd and skips it if nothing is left, so callers can pass columns
  // outside the pane. The fill covers the whole span, the grid only what lies in the clip.
  const auto part = [&](int left, int right, int shade) {
    left = std::max(left, x);
    right = std::min(right, areaEnd);
    if (right <= left) return;
    Rect r{left, 0, right - left, h};
    FillThemeRect(painter, token, colorSet, shade, r);
    if (IntersectRect(r, area)) DrawGrid(painter, token, colorSet, shade, r);
  };
  const bool nested = view->IsNested();
  const bool spanShown = nested && RangeMeetsVisible(view->OuterEventStart(), view->OuterEventEnd(),
                                                     view->GetVisibleStart(), view->GetVisibleEnd());
  if (view->GetEditedObject(token) != nullptr && (!nested || spanShown)) {
    if (!nested) {
      part(x, areaEnd, 1);
      return;
    }
    const std::int64_t end = view->OuterEventEnd();
    const int left = view->TimeToX(view->OuterEventStart());
    // The exclusive right edge, which keeps the column holding the event's last unit. With end - 1
    // at column 190 and end at 200 it is 200; when both fall in column 200 it is 201, so a narrow
    // event still gets a column.
    const int right = std::max(view->TimeToX(end - 1), view->TimeToX(end) - 1) + 1;
    part(x, left, 0);
    part(left, right, 1);
    part(right, areaEnd, 0);
    return;
  }
  part(x, areaEnd, 0);
}

void TimelineRegion::DrawSegmentRange(Painter& painter, const Rect& clip) {
  const EditorView* view = View();
  if (view == nullptr || !segment_.Shown()) return;
  // The main selection colour needs the view to have the focus, and not through its embedded
  // region or mixer child; otherwise the second colour is used.
  const Widget* focused = view->FocusChild();
  const bool own = view->IsFocused() &&
                   (focused == nullptr || (focused->id != kEmbeddedRegionId && focused->id != kMixerRegionId));
  // Both columns are inclusive, hence the + 1: columns 10 to 19 are 10 pixels wide. The loop range
  // counts the same way.
  const Rect rect{segment_.first, 0, segment_.last - segment_.first + 1, RectRef().height};
  painter.FillRectClipped(rect, Palette(own ? ThemePalette::kSelection : ThemePalette::kSecondSelection), kRangeAlpha,
                          clip);
}

void TimelineRegion::DrawLoopRange(Painter& painter, const Rect& clip) { DrawLoopRangeInColour(painter, kTimelineSet, clip); }

void TimelineRegion::DrawLoopRangeInColour(Painter& painter, int colorSet, const Rect& clip) {
  if (!loop_.Shown()) return;
  const Rect rect{loop_.first, 0, loop_.last - loop_.first + 1, RectRef().height};
  painter.FillRectClipped(rect, ShadeOf(colorSet, 3), kLoopAlpha, clip);
}

void TimelineRegion::DrawCursors(Painter& painter, const Rect& clip) {
  const EditorView* view = View();
  if (view == nullptr) return;
  Rect area = TimeArea();
  if (!IntersectRect(area, clip)) return;
  const int h = RectRef().height;
  // A cursor is three columns wide, a stronger middle line between two lighter sides. All are
  // clipped to the time area, so one at its edge does not spill into the header.
  const auto cursor = [&](int x, int sideSet) {
    const ColorValue side = ShadeOf(sideSet, 0);
    painter.FillRectClipped({x - 1, 0, 1, h}, side, kCursorSideAlpha, area);
    painter.FillRectClipped({x + 1, 0, 1, h}, side, kCursorSideAlpha, area);
    painter.FillRectClipped({x, 0, 1, h}, 0, kCursorAlpha, area);
  };
  if (view->EditCursorShown()) cursor(view->EditCursorColumn(), kSelectionSet);
  // Drawn after the edit cursor, so it lies on top where the two meet.
  if (view->PlayCursorShown()) {
    const int style = view->PlayCursorStyle();
    cursor(view->PlayCursorColumn(), style == 1 ? kPlaySet : style == 2 ? kRecordSet : kSelectionSet);
  }
}

void TimelineRegion::PaintTimeAreaFrame(Painter& painter, const Rect& clip) {
  // A side that adjoins a recess above or below gets no shadow, so the frame stays open there.
  const std::int32_t sides = kShadeLeft | kShadeRight | (IsRecessAbove() ? 0 : kShadeTop) |
                             (IsRecessBelow() ? 0 : kShadeBottom);
  DrawSoftShadow(painter, sides, TimeArea(), clip);
  // Comes after the shadow so that the column covers it wherever they overlap.
  PaintSideColumn(painter, clip);
}

void TimelineRegion::PaintSideColumn(Painter& painter, const Rect& clip) {
  const EditorView* view = View();
  const int s = view != nullptr ? view->ScrollBarSize() : 0;
  // A zero scroll bar size, which also stands for a missing view, means there is no side column to
  // paint.
  if (s == 0) return;
  const Rect box = sidePlan_.Bounds();
  if (!box.IsEmpty()) painter.FillSolidRect(box, ShadeOf(kPanelSet, -1), clip);
  // The texture ends where the side box begins: in a pane 300 high with the box at 280 it covers
  // 280 rows, and without a box all 300.
  const int top = box.IsEmpty() ? RectRef().height : box.y;
  PaintTexturedColumn(painter, {RectRef().width - s, 0, s, top}, clip);
}
