// The Tracks pane's header menu: a right press on a header opens its
// track's menu.
#include "editor/trackmenu/track_menu.h"
#include "editor/view/editor_view.h"
#include "regions/tracks/tracks_region.h"

bool TracksRegion::ShowHeaderTrackMenu(Point point) {
  EditorView* view = EditorView::Of(this);
  Row* row = point.x >= 0 && point.x < HeaderWidth() ? RowAt(point.y) : nullptr;
  if (view == nullptr || row == nullptr || row->track.Get() == nullptr) return false;
  const Point inWindow = AbsolutePosition();
  TrackMenu::Show(*view, {inWindow.x + point.x, inWindow.y + point.y}, nullptr, row->track, TrackMenu::kTrackList);
  return true;
}
