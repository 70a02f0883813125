// The Mixer pane under the mouse. On the title bar a double click
// minimizes or restores the pane; a press and drag moves its top boundary,
// the grab point staying under the pointer; a right press during the drag
// returns the boundary and the minimized state to where they were. Over
// the strips the view tools drag (mixer_region_view_drag.cpp).
#include <algorithm>
#include <iterator>

#include "editor/profiles/mixer_region_type.h"
#include "editor/view/timeline_view.h"
#include "gui/widgets/widget_event.h"
#include "regions/mixer/mixer_region.h"

bool MixerRegion::OnLeftDown(WidgetEvent& event) {
  if (event.y < 0 || event.y >= TitleHeight()) {
    if (BeginViewDrag(event)) return true;
    return TimelineRegion::OnLeftDown(event);
  }
  if ((event.flags & kEventDoubleClick) != 0) {
    ToggleMinimized();
    return true;
  }
  title_ = {true, false, event.y, RectRef().y, minimized_, lastNormalHeight_};
  SetCapture();
  InvalidateAll();
  return true;
}

bool MixerRegion::OnMouseMove(WidgetEvent& event) {
  if (viewDrag_.mode != 0) {
    MoveViewDrag(event);
    return true;
  }
  if (!title_.pressed) return TimelineRegion::OnMouseMove(event);
  TimelineView* host = Host();
  if (host == nullptr) return true;
  title_.resized = true;
  host->ResizeRegions(*this, RectRef().y + event.y - title_.pressY);
  StoreMinimized(TitleHeight() >= RectRef().height);
  return true;
}

bool MixerRegion::OnLeftUp(WidgetEvent& event) {
  if (viewDrag_.mode != 0) {
    EndViewDrag(false);
    return true;
  }
  if (!title_.pressed) return TimelineRegion::OnLeftUp(event);
  const bool clicked = !title_.resized;
  EndTitlePress();
  if (clicked) TakeFocus();
  return true;
}

bool MixerRegion::OnRightDown(WidgetEvent& event) {
  if (viewDrag_.mode != 0) {
    EndViewDrag(true);
    DiscardPendingClicks();
    return true;
  }
  if (!title_.pressed) return TimelineRegion::OnRightDown(event);
  if (title_.resized) {
    StoreMinimized(title_.wasMinimized);
    lastNormalHeight_ = title_.normalHeight;
    if (MixerRegionType* settings = Settings()) settings->settings.lastNormalHeight = lastNormalHeight_;
    // The pane holds its old height while the boundary goes back.
    animation_.animating = true;
    animation_.height = title_.wasMinimized ? TitleHeight() : title_.normalHeight;
    if (TimelineView* host = Host()) host->ResizeRegions(*this, title_.pressTop);
    animation_.animating = false;
  }
  EndTitlePress();
  DiscardPendingClicks();
  return true;
}

void MixerRegion::OnCaptureLost() {
  viewDrag_ = {};
  if (title_.pressed) {
    title_ = {};
    InvalidateAll();
  }
  TimelineRegion::OnCaptureLost();
}

bool MixerRegion::TakeFocus() {
  if (IsFocused() || RectRef().height <= TitleHeight()) return false;
  Widget* focus = this;
  while (focus->FocusChild() != nullptr) focus = focus->FocusChild();
  focus->SetFocus();
  return true;
}

bool MixerRegion::TakeFocusOrExpand() {
  if (IsFocused() || minimized_ || RectRef().height <= TitleHeight())
    ToggleMinimized();
  else
    TakeFocus();
  return true;
}

void MixerRegion::HandFocusOn() {
  TimelineView* host = Host();
  if (host == nullptr) return;
  const auto& regions = host->GetRegions();
  const auto at = std::find_if(regions.begin(), regions.end(), [this](const auto& r) { return r.get() == this; });
  if (at == regions.end()) return;
  // The panes before this one, nearest first, then those after it.
  for (auto r = std::make_reverse_iterator(at); r != regions.rend(); ++r)
    if ((*r)->TakeFocus()) return;
  for (auto r = std::next(at); r != regions.end(); ++r)
    if ((*r)->TakeFocus()) return;
  host->SetFocus();
}

void MixerRegion::EndTitlePress() {
  const bool captured = title_.pressed;
  title_ = {};
  if (captured) ReleaseCapture();
  InvalidateAll();
}
