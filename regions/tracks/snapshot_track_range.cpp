// The tracks a stored view of the arrangement shows, for the navigator's
// stored views: the rows laid out again at the snapshot's zoom.
#include <algorithm>
#include <vector>

#include "editor/profiles/tracks_region_type.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "regions/tracks/track_rows.h"
#include "regions/tracks/tracks_region.h"

namespace {

constexpr std::uint32_t kSnapshotScrollStored = 1u << 2;
constexpr std::uint32_t kSnapshotZoomStored = 1u << 3;

}  // namespace

// Holds the project lock shared while it collects the visible tracks, lays their rows out in local
// vectors and picks the first and last one in view. The pane's own layout stays untouched. A
// missing arrangement or an index out of range gives two null tracks.
std::pair<Track*, Track*> TracksRegion::GetSnapshotTrackRange(int index) const {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Arrangement* arrangement = EditedArrangement(token);
  if (arrangement == nullptr || index < 0 || index >= arrangement->Snapshots().count) return {};
  const ZoomSnapshot& snapshot = arrangement->Snapshots().entries[static_cast<std::size_t>(index)];
  const bool scrollStored = (snapshot.word & kSnapshotScrollStored) != 0;
  // A snapshot need not hold both values: a missing scroll top or zoom is taken from the current
  // view, and stored ones are brought into range first.
  int top = scrollStored ? std::max(snapshot.third, 0) : scrollTop_;
  const int zoom = (snapshot.word & kSnapshotZoomStored) != 0 ? std::clamp(snapshot.fourth, 0, kMaxTrackZoom) : zoom_;

  std::vector<Track*> shown;
  std::vector<TrackRowInput> inputs;
  const Track* root = &arrangement->MasterTrack();
  // Both vectors grow in step and skip the same hidden tracks, so places[i] later belongs to
  // shown[i].
  for (Track* track = root->FirstChild(); track != nullptr; track = Track::NextInTree(root, track)) {
    if (track->hidden) continue;
    shown.push_back(track);
    inputs.push_back({track->GetHeight(), track->Properties().laneMinimized, track->Derived().collapsedAway});
  }
  const TracksRegionType* settings = Settings();
  const int space = settings != nullptr ? settings->trackSpace : 3;
  std::vector<TrackRowPlace> places;
  const int height = PlaceTrackRows(inputs, space, MinimumRowHeight(), zoom, places);
  // A scroll top taken from this view keeps its relative place at the
  // snapshot's zoom.
  if (!scrollStored && top != 0 && contentHeight_ != 0 && zoom != zoom_)
    top = RescaleScrollTop(top, contentHeight_, height);

  const int bottom = top + RectRef().height;
  Track* first = nullptr;
  Track* last = nullptr;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // With rows at 0 to 40, 43 to 83 and 86 to 126, a top of 40 and a bottom of 90, the first row
    // ends exactly at the top and is out; the result is the second and third.
    if (first == nullptr && places[i].y + places[i].height > top) first = shown[i];
    if (places[i].y < bottom) last = shown[i];
  }
  return {first, last};
}
