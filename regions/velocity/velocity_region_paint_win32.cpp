// The Velocity pane's pixels: the scale header, the time background with
// the scale lines and the grid, one bar per visible note (the selected ones
// last, on top), the segment, the cursors and the side column.
#include "editor/profiles/velocity_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/painter/painter.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "regions/curve/scale_painting.h"
#include "regions/velocity/velocity_region.h"
#include "regions/velocity/velocity_rows.h"

namespace {

// The outline takes 160/255 off each channel of the bar's colour.
constexpr int kOutlineDarkening = 160;

}  // namespace

// Draws one bar from the row of its velocity down to the bottom. The caller must have checked that
// there is a view and hold the project lock.
void VelocityRegion::PaintBar(Painter& painter, LockToken& token, const NoteEvent& note, std::uint8_t fillAlpha,
                              const Rect& clip) {
  const EditorView* view = View();
  const int h = RectRef().height;
  const int x0 = view->ObjectTimeToX(token, note.position);
  const int x1 = view->ObjectTimeToX(token, note.End());
  const int w = x1 - x0 + 1;
  const int velocity = BarVelocity(note);
  const int y = VelocityToY(velocity, h);
  ColorValue color;
  // Selection wins over the other colours. With only selected notes being edited, the rest take
  // the grid colour; otherwise the velocity is scaled to 0..255, so 64 asks for parameter colour
  // 128.
  if (note.IsSelected())
    color = ResolveThemeColor(ThemeColorRef(IsFocused() ? 5 : 7));
  else if (onlySelected_)
    color = ResolveThemeColor(TimelineColors().timelineGrid);
  else
    color = ResolveThemeColor(TimelineColors().GetParamColor(velocity * 255 / 127));
  // The frame ends at row h, one below the pane's last row, so the bar has no visible bottom edge.
  painter.DrawFrame({x0, y, w, h - y + 1}, DarkenColor(color, kOutlineDarkening), clip);
  // Smaller bars have no room inside the frame, and the fill would get a zero or negative size.
  if (w > 2 && h - y >= 2) {
    // A muted note keeps a quarter of the fill: 255 becomes 63.
    const std::uint8_t alpha = note.IsMuted() ? static_cast<std::uint8_t>(fillAlpha / 4) : fillAlpha;
    painter.FillRectClipped({x0 + 1, y + 1, w - 2, h - y - 1}, color, alpha, clip);
  }
}

void VelocityRegion::Paint(Painter& painter, const Rect& clip) {
  const EditorView* view = View();
  if (view == nullptr) return;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    PaintScaleBackground(painter, token, clip);
    const Sequence* object = EditedObject(token);
    Rect area = TimeArea();
    // IntersectRect narrows area to the part being repainted, which keeps the bars out of the
    // header.
    if (object != nullptr && view->GetVisibleLength() > 0 && IntersectRect(area, clip)) {
      const VelocityRegionType* settings = Settings();
      // Turns percent into alpha: 100 gives 255 and 50 gives 127. Without settings the fill is
      // opaque.
      const auto fill = static_cast<std::uint8_t>((settings != nullptr ? settings->fillOpacity : 100) * 255 / 100);
      const std::int64_t start = view->GetObjectVisibleStart();
      const std::int64_t end = view->GetObjectVisibleEnd();
      // A note that starts before the visible range but reaches into it is still drawn.
      for (const bool selected : {false, true})
        for (const Event* e = object->FirstEvent(); e != nullptr && e->position < end; e = object->NextEvent(e))
          if (e->IsNote() && e->IsSelected() == selected && e->End() > start)
            PaintBar(painter, token, *static_cast<const NoteEvent*>(e), fill, area);
    }
  }
  PaintScaleEnd(painter, clip);
}

void VelocityRegion::DrawGrid(Painter& painter, LockToken& token, int colorSet, int shade, const Rect& clip) {
  DrawScaleLines(painter, scale_, ShadeOf(colorSet, shade), clip);
  // Only a relative drawing stroke has the guide line; it marks the press velocity, where the
  // offset is zero.
  if (IsDragging() && dragMode == kDrawDrag && relative_) {
    const int y = VelocityToY(pressVelocity_, RectRef().height);
    painter.FillSolidRect({clip.x, y, clip.width, 1}, ResolveThemeColor(TimelineColors().timelineGrid), clip);
  }
  TimelineRegion::DrawGrid(painter, token, colorSet, shade, clip);
}
