#pragma once
// The Tracks pane of the regions' benches: an editor view 1920 x 1080 with
// one Tracks pane, its header column 200 wide, on an arrangement.
#include <cstdint>
#include <functional>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "regions/tracks/tracks_region.h"
#include "regions/tracks/tracks_regions.h"

// The services and the region kind the pane needs; before any pane exists.
inline void SetUpTracksBench() {
  TimelineServices services;
  services.buttonSize = [] { return 20; };
  SetTimelineServices(std::move(services));
  RegisterTracksRegion();
}

// An arrangement ending at `end` of `tracks` tracks of the height, each
// with `boxes` Seq events playing one sequence, starting where `start`
// puts them (track index, box index), each `length` long.
inline Arrangement* MakeBoxesArrangement(int tracks, int boxes, float height, std::int64_t end,
                                         const std::function<std::int64_t(int, int)>& start, std::int64_t length,
                                         bool selected) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* arrangement = new Arrangement(token);
  arrangement->SetEndPosition(token, end);
  auto* source = new Sequence(token);
  source->AttachChild(token, *arrangement, nullptr);
  EventEditScope scope(token, *arrangement);
  scope.Begin();
  for (int t = 0; t < tracks; ++t) {
    auto* track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    track->SetHeight(token, height);
    for (int e = 0; e < boxes; ++e) {
      auto* event = CreateEventOf<SourceEvent>();
      event->Set(start(t, e), length, 0, 1.0, source, track);
      if (selected) event->flags |= event_flags::kSelected;
      scope.Insert(event, nullptr);
    }
  }
  scope.Commit();
  arrangement->RebuildTrackStructure(token);
  return arrangement;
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
