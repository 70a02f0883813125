// The Tracks pane's pointer input: the header column's width drag and the
// base's play-position drag.
#include "editor/view/editor_view.h"
#include "gui/skin/skin_bitmaps.h"
#include "regions/tracks/tracks_region.h"

bool TracksRegion::OnLeftDown(WidgetEvent& event) {
  if (dragMode != 0 || !IsOnHeaderEdge({event.x, event.y})) return false;
  BeginHeaderResize({event.x, event.y});
  return true;
}

bool TracksRegion::OnLeftUp(WidgetEvent& /*event*/) {
  if (dragMode == 0) return false;
  EndDrag();
  return true;
}

bool TracksRegion::OnRightDown(WidgetEvent& /*event*/) {
  if (dragMode == 0) return false;
  CancelDrag();
  return true;
}

void TracksRegion::OnCaptureLost() {
  if (dragMode != 0) EndDrag();
}

bool TracksRegion::UpdateCursor(Point point) {
  if (dragMode != kHeaderResizeDrag && !IsOnHeaderEdge(point)) return false;
  cursor = &ProgramSkin().cursors[kCursorSizeLeftRight];
  return true;
}
