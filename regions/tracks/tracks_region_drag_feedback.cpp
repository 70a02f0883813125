// Where the Tracks pane draws the recording band and the feedback of its
// stretch and track drags: the band over the rows of recording tracks, the
// ghost of a stretched Seq event and the view's drag rectangle.
#include <algorithm>

#include "editor/view/editor_view.h"
#include "editor/view/timeline_view.h"
#include "model/events/event.h"
#include "model/tracks/track.h"
#include "regions/tracks/tracks_region.h"

bool TracksRegion::RecordingBandOf(const Row& row, Rect& band) const {
  const RangeColumns columns = RecordingColumns();
  const Track* track = row.GetTrack();
  if (!columns.Shown() || track == nullptr || !track->Derived().recordActive || !IsInView(row)) return false;
  band = {columns.first, row.rect.y - scrollTop_, columns.last + 1 - columns.first, row.rect.height};
  return true;
}

bool TracksRegion::StretchGhostPlace(LockToken& token, Rect& rect, int& header) const {
  const StretchGhost& ghost = stretchGhost_;
  const EditorView* view = View();
  if (ghost.event == nullptr || view == nullptr || ghost.end <= ghost.start) return false;
  const Row* row = RowOfTrack(static_cast<const Track*>(ghost.event->GetTrack()));
  if (row == nullptr || !PlaceZone(token, *row, *ghost.event, rect, header, ghost.start - ghost.event->position))
    return false;
  rect.width = view->ObjectTimeToX(token, ghost.end) - rect.x + 1;
  return rect.width > 0;
}

void TracksRegion::SetStretchGhost(LockToken& token, const StretchGhost& ghost) {
  Rect before;
  int header = 0;
  // The old ghost's event is read only while its drag runs (the drag ends
  // when its event goes).
  const bool stretching = IsDragging() && (dragMode == tracks_drag::kStretchStart || dragMode == tracks_drag::kStretchEnd);
  const bool hadPlace = stretching && StretchGhostPlace(token, before, header);
  stretchGhost_ = ghost;
  Rect after;
  if (hadPlace) Invalidate(before);
  if (StretchGhostPlace(token, after, header)) Invalidate(after);
}
