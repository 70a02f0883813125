// The navigator's painting: the dimmed overview image, the normal one inside
// the frame (or inside a hovered snapshot's preview), the cursor lines and
// the frame's edge handles and its strips above and below.
#include <algorithm>

#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/painter/painter.h"
#include "gui/shading/shading.h"
#include "regions/navigator/navigator_region.h"
#include "regions/navigator/overview_columns.h"

// The layers go from bottom to top: dimmed image, normal image, cursor line, handles and strips,
// edge shade. The time area frame comes last on both ways out, so nothing drawn here covers it.
void NavigatorRegion::Paint(Painter& painter, const Rect& clip) {
  const EditorView* view = View();
  const Rect overview = OverviewRect();
  PaintTexture(painter, {0, 0, overview.x, RectRef().height}, clip);
  Rect visible = overview;
  // Narrows visible to the clipped part of the overview, which bounds all later drawing up to the
  // frame. A clip that touches only the pane left of the overview ends here, before the lock is
  // taken.
  if (view == nullptr || !IntersectRect(visible, clip)) {
    PaintTimeAreaFrame(painter, clip);
    return;
  }
  // Held until the end, since the edited object and the view's times are read below.
  // UpdateOverview must come before the two bitmaps are drawn, or they could show an older state
  // of the object.
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  UpdateOverview(token);
  const Point origin{overview.x, 0};
  Rect dimmed = visible;
  painter.DrawBitmapPart(origin, dimmed, overview_.Dimmed(), 255);
  const Rect& f = frame_.frame;
  const bool previewing = snapshots_.Hovered() >= 0;
  Rect inside = previewing ? preview_ : f;
  if (IntersectRect(inside, visible)) painter.DrawBitmapPart(origin, inside, overview_.Normal(), 255);
  if (view->GetEditedObject(token) != nullptr && total_ > 0) {
    if (view->PlayCursorShown() || view->EditCursorShown()) {
      // The play cursor wins when both cursors are shown.
      const std::int64_t at = view->FromViewTime(token, view->PlayCursorShown() ? view->PlayPosition()
                                                                                 : view->EditCursorPosition());
      // A position outside the object is clamped, so its line stands at the nearer end.
      const int x = overview.x + OverviewColumn(std::clamp<std::int64_t>(at, 0, total_), overview.width, total_);
      painter.FillRectClipped({x - 1, 0, 3, overview.height}, ShadeOf(ColorSetup::kSelectionShades, 0), 128, visible);
      painter.FillRectClipped({x, 0, 1, overview.height}, 0, 192, visible);
    }
    const ColorValue text = ResolveThemeColor(TimelineColors().timelineText);
    const bool inFrame = hover_ == NavigatorHoverPart::kFrame || hover_ == NavigatorHoverPart::kFrameColumns;
    const std::uint8_t sideAlpha = inFrame ? 96 : 32;
    const auto side = [&](int x, NavigatorHoverPart handle) {
      // A hovered handle fills the whole height. Otherwise the strip reaches kUnit past the frame
      // at both ends to close the corners: a frame at y 20 with height 30 gets a strip from 15 to
      // 55.
      if (hover_ == handle)
        painter.FillRectClipped({x, 0, kUnit, overview.height}, text, 128, visible);
      else
        painter.FillRectClipped({x, f.y - kUnit, kUnit, f.height + 2 * kUnit}, text, sideAlpha, visible);
    };
    side(f.x - kUnit, NavigatorHoverPart::kStartHandle);
    side(f.Right(), NavigatorHoverPart::kEndHandle);
    if (f.width > 0) {
      const std::uint8_t rowAlpha = hover_ == NavigatorHoverPart::kFrame          ? 96
                                    : hover_ == NavigatorHoverPart::kFrameColumns ? 64
                                                                                  : 32;
      if (f.y != 0) painter.FillRectClipped({f.x, f.y - kUnit, f.width, kUnit}, text, rowAlpha, visible);
      if (f.Bottom() < overview.height) painter.FillRectClipped({f.x, f.Bottom(), f.width, kUnit}, text, rowAlpha, visible);
    }
    // The shade follows whichever rectangle shows the normal image; a hovered snapshot with an
    // empty preview gets none.
    if (!previewing)
      DrawEdgeShade(painter, 15, f, visible);
    else if (preview_.width > 0)
      DrawEdgeShade(painter, 15, preview_, visible);
  }
  PaintTimeAreaFrame(painter, clip);
}
