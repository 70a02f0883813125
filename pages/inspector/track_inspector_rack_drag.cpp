// The inspector's mouse: the rack-height drag on the band below the rack
// (the up-down cursor over it and during the drag), and a press on the top
// bar that gives the focus to the sections.
#include <algorithm>

#include "gui/skin/cursor_table.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/widgets/widget_event.h"
#include "pages/inspector/track_inspector.h"

Rect TrackInspector::RackGrip() const {
  // The empty rectangle contains no point under the half-open tests below, so neither a press nor
  // the cursor finds a grip unless both the rack and the lists are placed.
  if (!layout_.rackShown || !layout_.listsShown) return {};
  return {0, layout_.rack.Bottom(), RectRef().width, ButtonSize() * 5 / 18};
}

bool TrackInspector::OnLeftDown(WidgetEvent& event) {
  const Rect grip = RackGrip();
  if (event.x >= grip.x && event.x < grip.Right() && event.y >= grip.y && event.y < grip.Bottom()) {
    // Both heights are kept because they can differ: with a setting of 300 and content 180 high
    // the pane is 180. The drag starts from the pane, and a cancel restores the setting.
    rackDrag_ = {true, event.y, settings_.rackHeight, layout_.rack.height};
    SetCapture();
    return true;
  }
  // The press goes on unhandled after the focus has moved to the end of the focus-child chain.
  if (layout_.listsShown && event.y < layout_.topBar.Bottom()) {
    Widget* deepest = this;
    while (deepest->FocusChild() != nullptr) deepest = deepest->FocusChild();
    deepest->SetFocus();
  }
  return false;
}

bool TrackInspector::UpdateCursor(Point point) {
  const Rect grip = RackGrip();
  const bool overGrip = point.x >= grip.x && point.x < grip.Right() && point.y >= grip.y && point.y < grip.Bottom();
  cursor = &ProgramSkin().cursors[rackDrag_.active || overGrip ? kCursorSizeUpDown : kCursorArrow];
  return true;
}

bool TrackInspector::OnMouseMove(WidgetEvent& event) {
  if (!rackDrag_.active) return false;
  // Measured from the press, not the last move, so nothing drifts at the minimum: pane 120,
  // pressed at 400, moved to 380 gives 100.
  settings_.rackHeight = std::max(kMinimumRackHeight, rackDrag_.paneAtPress + (event.y - rackDrag_.pressY));
  layoutReceiver_.Post();
  return true;
}

bool TrackInspector::OnLeftUp(WidgetEvent& /*event*/) {
  if (!rackDrag_.active) return false;
  ReleaseCapture();
  rackDrag_.active = false;
  return true;
}

void TrackInspector::OnCaptureLost() { rackDrag_.active = false; }

bool TrackInspector::OnRightDown(WidgetEvent& /*event*/) {
  if (!rackDrag_.active) return false;
  settings_.rackHeight = rackDrag_.heightAtPress;
  rackDrag_.active = false;
  ReleaseCapture();
  DiscardPendingClicks();
  layoutReceiver_.Post();
  return true;
}
