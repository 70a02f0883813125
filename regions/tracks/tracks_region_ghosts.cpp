// Where the ghosts of moved events lie in the Tracks pane while a move
// drag runs: each selected box at its time plus the drag's time offset, in
// the row its track's row index plus the drag's row offset gives.
#include "model/events/event.h"
#include "model/tracks/track.h"
#include "regions/tracks/tracks_region.h"

bool TracksRegion::GhostPlace(LockToken& token, const Event& event, Rect& rect, int& header) const {
  if (!event.IsSource()) return false;
  const auto* track = static_cast<const Track*>(event.GetTrack());
  if (track == nullptr || track->hidden) return false;
  const std::int64_t index = track->GetDisplayIndex() + VerticalOffset();
  if (index < 0 || index >= static_cast<std::int64_t>(rowTable_.size())) return false;
  const Row* row = rowTable_[static_cast<std::size_t>(index)];
  if (row == nullptr || !IsInView(*row)) return false;
  return PlaceZone(token, *row, event, rect, header, TimeOffset());
}
