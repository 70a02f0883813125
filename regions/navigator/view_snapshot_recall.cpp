/*
 * Copies the parts a zoom snapshot holds into an editor view. RecallViewSnapshot finds the
 * snapshot under the project lock and hands it to ApplyZoomSnapshot, which sets the time range
 * first and then the first Tracks pane, if there is one.
 */
#include "regions/navigator/view_snapshot_recall.h"

#include "editor/profiles/region_type.h"
#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "regions/navigator/snapshot_button_layout.h"
#include "regions/tracks/tracks_region.h"

TracksRegion* FirstTracksRegion(const EditorView& view) {
  for (const auto& region : view.GetRegions()) {
    const RegionType* descriptor = region->Descriptor();
    if (descriptor != nullptr && descriptor->TypeId() == RegionKind::kTracks)
      return dynamic_cast<TracksRegion*>(region.get());
  }
  return nullptr;
}

void ApplyZoomSnapshot(EditorView& view, const ZoomSnapshot& snapshot) {
  const std::uint32_t parts = snapshot.word & kSnapshotAllParts;
  // A part that is not held is filled from the view, so a snapshot of the start alone, say 960,
  // moves a view of length 3840 to 960..4800.
  const std::int64_t start = (parts & kSnapshotTimelineOffset) != 0 ? snapshot.first : view.GetVisibleStart();
  const std::int64_t length = (parts & kSnapshotTimelineZoom) != 0 ? snapshot.second : view.GetVisibleLength();
  view.SetTimeRange(start, start + length);
  TracksRegion* tracks = FirstTracksRegion(view);
  if (tracks == nullptr) return;
  // The scroll top goes in before the zoom; with no stored scroll top, ZoomTracks takes the place
  // of SetTrackZoom.
  if ((parts & kSnapshotVerticalOffset) != 0) {
    tracks->SetScrollTop(snapshot.third);
    if ((parts & kSnapshotVerticalZoom) != 0) tracks->SetTrackZoom(snapshot.fourth);
  } else if ((parts & kSnapshotVerticalZoom) != 0) {
    tracks->ZoomTracks(snapshot.fourth);
  }
}

bool RecallViewSnapshot(EditorView& view, int snapshot) {
  // The shared lock lasts until the snapshot has been applied, not just while it is looked up.
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const auto* arrangement = dynamic_cast<const Arrangement*>(view.GetEditedObject(token));
  if (arrangement == nullptr || snapshot < 1 || snapshot >= arrangement->Snapshots().count) return false;
  ApplyZoomSnapshot(view, arrangement->Snapshots().entries[static_cast<std::size_t>(snapshot)]);
  return true;
}
