// The navigator's painting: the dimmed overview image, the normal one inside
// the frame, the cursor lines and the frame's edge handles.
#include <algorithm>

#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/controls/color_setup.h"
#include "gui/painter/painter.h"
#include "regions/navigator/navigator_region.h"

void NavigatorRegion::Paint(Painter& painter, const Rect& clip) {
  const EditorView* view = View();
  const Rect overview = OverviewRect();
  PaintTexture(painter, {0, 0, overview.x, RectRef().height}, clip);
  Rect visible = overview;
  if (view == nullptr || !IntersectRect(visible, clip)) {
    PaintTimeAreaFrame(painter, clip);
    return;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  UpdateOverview(token);
  const Point origin{overview.x, 0};
  Rect dimmed = visible;
  painter.DrawBitmapPart(origin, dimmed, overview_.Dimmed(), 255);
  const Rect& f = frame_.frame;
  Rect inside = f;
  if (IntersectRect(inside, visible)) painter.DrawBitmapPart(origin, inside, overview_.Normal(), 255);
  if (view->GetEditedObject(token) != nullptr && total_ > 0) {
    if (view->PlayCursorShown() || view->EditCursorShown()) {
      const std::int64_t at = view->FromViewTime(token, view->PlayCursorShown() ? view->PlayPosition()
                                                                                 : view->EditCursorPosition());
      const int x = overview.x + static_cast<int>(overview.width * std::clamp<std::int64_t>(at, 0, total_) / total_);
      painter.FillRectClipped({x - 1, 0, 3, overview.height}, ShadeOf(ColorSetup::kSelectionShades, 0), 128, visible);
      painter.FillRectClipped({x, 0, 1, overview.height}, 0, 192, visible);
    }
    const ColorValue text = ResolveThemeColor(TimelineColors().timelineText);
    const std::uint8_t startAlpha = hover_ == NavigatorHoverPart::kStartHandle ? 128 : hover_ == NavigatorHoverPart::kFrame ? 96 : 32;
    const std::uint8_t endAlpha = hover_ == NavigatorHoverPart::kEndHandle ? 128 : hover_ == NavigatorHoverPart::kFrame ? 96 : 32;
    painter.FillRectClipped({f.x - kUnit, 0, kUnit, overview.height}, text, startAlpha, visible);
    painter.FillRectClipped({f.Right(), 0, kUnit, overview.height}, text, endAlpha, visible);
  }
  PaintTimeAreaFrame(painter, clip);
}
