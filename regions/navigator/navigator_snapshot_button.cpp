/*
 * Buttons test the pointer and presses against their full rectangle, and a snapshot button reports
 * hover changes with its index before the base class handles them.
 */
#include "regions/navigator/navigator_snapshot_button.h"

#include <string>
#include <utility>

#include "gui/widgets/widget_event.h"

namespace {

// Coordinates count from the button's own corner; at width 21, x 20 is inside and 21 outside.
bool InsideSize(const Rect& rect, int x, int y) { return x >= 0 && y >= 0 && x < rect.width && y < rect.height; }

}  // namespace

bool SnapshotAreaButton::HitTest(Point point) const { return InsideSize(RectRef(), point.x, point.y); }

bool SnapshotAreaButton::OnFace(const WidgetEvent& event) const { return InsideSize(RectRef(), event.x, event.y); }

void NavigatorSnapshotButton::Init(int index, HoverHandler handler) {
  index_ = index;
  handler_ = std::move(handler);
  id = kId;
  tracksHover = true;
  acceptsRightClick = true;
  label = std::to_wstring(index + 1);
}

void NavigatorSnapshotButton::OnHoverChanged(bool hovered) {
  if (handler_) handler_(index_, hovered);
  ButtonControl::OnHoverChanged(hovered);
}
