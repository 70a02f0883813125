/*
 * Holds the model, profile and view that Tracks pane tests share, with helpers to fill them. The
 * constructor prepares the services, the region type and the arrangement; a test then adds tracks
 * and events under its own exclusive token and calls Show, after which Pane reaches the live
 * region. Show takes a lock itself, so tests close their token's scope before calling it.
 */
#pragma once
// A shown editor view with one Tracks pane on a real arrangement, 600 wide,
// the header column 100 wide and the visible range eight bars.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/profiles/tracks_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/scrolling/scroll_bar.h"
#include "gui/scrolling/scroll_bar_base.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "regions/tracks/tracks_region.h"
#include "regions/tracks/tracks_regions.h"
#include "tests/support/model_fixtures.h"

namespace tracks_test {

constexpr std::int64_t kBar = 65536;
constexpr int kButtonSize = 20;

class TracksRegionTest : public ::testing::Test {
 protected:
  TracksRegionTest() {
    TimelineServices services;
    services.buttonSize = [] { return kButtonSize; };
    SetTimelineServices(std::move(services));
    RegisterTracksRegion();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    arrangement->SetEndPosition(token, 8 * kBar);
    source = new Sequence(token);
    source->AttachChild(token, *arrangement, nullptr);
  }
  ~TracksRegionTest() override {
    // This body runs before the members are destroyed, so the pending signals are delivered while
    // the view, profile and arrangement still exist.
    SetTimelineServices({});
    SignalQueue::DeliverPending();
  }

  // Tracks of the levels (each 40 high), in order.
  void AddTracks(LockToken& token, const std::vector<int>& levels) {
    for (int level : levels) {
      auto* track = new Track(token);
      arrangement->AddTrack(token, track, nullptr);
      track->SetHeight(token, 40.0f);
      track->SetLevel(token, level);
      tracks.push_back(track);
    }
    // One rebuild after all levels are set: {1, 1, 2} makes the third track a child of the second.
    arrangement->RebuildTrackStructure(token);
  }
  SourceEvent* AddSeq(LockToken& token, Track* track, std::int64_t start, std::int64_t length, bool selected) {
    auto* event = CreateEventOf<SourceEvent>();
    event->Set(start, length, 0, 1.0, source, track);
    // The flag goes on before the insert, so the event enters the arrangement already selected.
    if (selected) event->flags |= event_flags::kSelected;
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
    return event;
  }
  void Show(int height = 200) {
    profile.lastLeftPaneWidth = 100;
    // Looks the type up by id, which is why the constructor registers it first.
    profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kTracks)), nullptr, true);
    view.SetSize(600, height);
    view.SetProfile(&profile);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, arrangement.get());
    }
    SignalQueue::DeliverPending();
    view.SetTimeRange(0, 8 * kBar);
    SignalQueue::DeliverPending();
  }
  TracksRegion& Pane() { return dynamic_cast<TracksRegion&>(*view.GetRegions().at(0)); }

  tarvik_test::Owned<Arrangement> arrangement;
  Sequence* source = nullptr;
  // In order of creation; moving or deleting a track in the arrangement does not update this list.
  std::vector<Track*> tracks;
  EditorProfile profile;
  // Declared after the arrangement and profile it points to, so it is destroyed before them.
  EditorView view{false};
};

}  // namespace tracks_test
