#pragma once
// The Tracks pane of the regions' benches: an editor view 1920 x 1080 with
// one Tracks pane, its header column 200 wide, on an arrangement.
#include <cstdint>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "model/arrangement/arrangement.h"
#include "regions/tracks/tracks_region.h"
#include "regions/tracks/tracks_regions.h"

// The services and the region kind the pane needs; before any pane exists.
inline void SetUpTracksBench() {
  TimelineServices services;
  services.buttonSize = [] { return 20; };
  SetTimelineServices(std::move(services));
  RegisterTracksRegion();
}

struct TracksBenchView {
  // Shows the arrangement from 0 to the visible end.
  void Show(Arrangement* arrangement, std::int64_t visibleEnd) {
    profile.lastLeftPaneWidth = 200;
    profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kTracks)), nullptr, true);
    view.SetSize(1920, 1080);
    view.SetProfile(&profile);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, arrangement);
    }
    SignalQueue::DeliverPending();
    view.SetTimeRange(0, visibleEnd);
    SignalQueue::DeliverPending();
  }
  TracksRegion& Pane() { return dynamic_cast<TracksRegion&>(*view.GetRegions().at(0)); }

  EditorProfile profile;
  EditorView view{false};
};
