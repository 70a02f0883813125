// The Tracks pane's pointer input: the header column's width drag and the
// base's play-position drag; a right press on a header opens its track's menu.
#include "editor/trackmenu/track_menu.h"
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

bool TracksRegion::OnRightDown(WidgetEvent& event) {
  if (dragMode == 0) return ShowHeaderTrackMenu({event.x, event.y});
  CancelDrag();
  return true;
}

bool TracksRegion::ShowHeaderTrackMenu(Point point) {
  EditorView* view = EditorView::Of(this);
  Row* row = point.x >= 0 && point.x < HeaderWidth() ? RowAt(point.y) : nullptr;
  if (view == nullptr || row == nullptr || row->track.Get() == nullptr) return false;
  const Point inWindow = AbsolutePosition();
  TrackMenu::Show(*view, {inWindow.x + point.x, inWindow.y + point.y}, nullptr, row->track, TrackMenu::kTrackList);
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
