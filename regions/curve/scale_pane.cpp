/*
 * Handles focus, presses, hovering and button layout for panes with a value scale. A press first
 * takes the focus, then either starts a header resize or is offered to the derived pane. Pointer
 * movement publishes a snapped time as the editor's hover time, which leaving the pane withdraws.
 */
#include "regions/curve/scale_pane.h"

#include <algorithm>

#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"

ScalePane::ScalePane(RegionType& descriptor, const std::array<std::int32_t, 3>& buttonIds,
                     const std::array<Bitmap*, 3>& buttonIcons, int slack)
    : TimelineRegion(descriptor), buttons_(buttonIds, buttonIcons), slack_(slack) {}

ScalePane::~ScalePane() {
  // The buttons are members and die before the base, so they let go of the pane while both still
  // exist.
  for (int i = 0; i < 3; ++i) buttons_.Button(i).SetParent(nullptr);
}

void ScalePane::OnResized() {
  TimelineRegion::OnResized();
  rebuildCallback.Post();
}

bool ScalePane::TakeFocus() {
  if (IsFocused() || RectRef().height == 0) return false;
  SetFocus();
  return true;
}

void ScalePane::OnMouseLeave() {
  if (EditorView* view = View()) view->SetHoverTime(EditorView::kNoTime);
  // During a drag the highlight stays, though the pointer has left.
  if (dragMode == 0) ReleaseHighlight();
}

void ScalePane::LayOutButtons() {
  const EditorView* view = View();
  if (view == nullptr) return;
  const TimelineServices& services = GetTimelineServices();
  const int buttonSize = services.buttonSize ? services.buttonSize() : 21;
  // The header stops short of the scroll bar: a pane 300 wide with a bar of 17 caps it at 283.
  const int header = std::min(view->LeftPaneWidth(), RectRef().width - view->ScrollBarSize());
  buttons_.Layout(*this, header, RectRef().height, buttonSize, slack_);
}

bool ScalePane::TakePress(const WidgetEvent& event) {
  TakeFocus();
  const Point point{event.x, event.y};
  if (IsOnHeaderEdge(point)) {
    BeginHeaderResize(point);
    return false;
  }
  // A pane of one row has no values to edit.
  return InTimeArea(point) && RectRef().height > 1;
}

std::int64_t ScalePane::UpdateHoverTime(const WidgetEvent& event) {
  EditorView* view = View();
  if (view == nullptr) return 0;
  std::int64_t snapped;
  {
    // The lock covers only the snapping and is released before the hover time is set.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    snapped = SnapTime(token, view->ColumnTime(event.x), false);
  }
  view->SetHoverTime(snapped);
  return snapped;
}

bool ScalePane::InTimeArea(Point point) const {
  const Rect area = TimeArea();
  // Right and bottom edges are exclusive: x 100 with width 50 takes 100 to 149.
  return point.x >= area.x && point.x < area.x + area.width && point.y >= 0 && point.y < RectRef().height;
}
