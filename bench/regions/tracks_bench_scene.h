#pragma once
// A Tracks pane on an arrangement of 500 tracks and 20,000 events (forty
// half-bar Seq boxes a track), 1920 wide and 1080 high, twenty bars in
// view: the scene of the pane's benchmarks.
#include <memory>
#include <vector>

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

namespace tracks_bench {

inline constexpr std::int64_t kBar = 65536;
inline constexpr int kTracks = 500;
inline constexpr int kEvents = 20000;
inline constexpr int kEventsPerTrack = kEvents / kTracks;

struct Scene {
  Scene() {
    TimelineServices services;
    services.buttonSize = [] { return 20; };
    SetTimelineServices(std::move(services));
    RegisterTracksRegion();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement = new Arrangement(token);
    arrangement->SetEndPosition(token, (kEventsPerTrack + 1) * kBar);
    auto* source = new Sequence(token);
    source->AttachChild(token, *arrangement, nullptr);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    for (int t = 0; t < kTracks; ++t) {
      auto* track = new Track(token);
      arrangement->AddTrack(token, track, nullptr);
      track->SetHeight(token, 40.0f);
      for (int e = 0; e < kEventsPerTrack; ++e) {
        auto* event = CreateEventOf<SourceEvent>();
        event->Set(e * kBar + (t % 4) * kBar / 8, kBar / 2, 0, 1.0, source, track);
        scope.Insert(event, nullptr);
      }
    }
    scope.Commit();
    arrangement->RebuildTrackStructure(token);
  }
  void Show() {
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
    // Twenty bars in view: about twenty boxes a row.
    view.SetTimeRange(0, 20 * kBar);
    SignalQueue::DeliverPending();
  }
  TracksRegion& Pane() { return dynamic_cast<TracksRegion&>(*view.GetRegions().at(0)); }

  Arrangement* arrangement = nullptr;
  EditorProfile profile;
  EditorView view{false};
};

}  // namespace tracks_bench
