// The navigator's overview images drawn from nothing at 1600 columns: an
// arrangement of 200 tracks of 5,000 events each in one-pixel rows, a
// sequence of 100,000 notes and one hour of stereo (each goal 50 ms), and a
// shown navigator scrolled over the arrangement, which must draw nothing
// again (the "builds" counter stays 0).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/regions/hour_of_stereo.h"
#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "editor/view/region_factories.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/tracks/track.h"
#include "regions/navigator/navigator_overview.h"
#include "regions/navigator/navigator_region.h"
#include "regions/navigator/navigator_regions.h"

namespace {

constexpr std::int64_t kBar = 65536;
constexpr int kColumns = 1600;

// Describes one image to build. `total` is in the object's own units: time units for a sequence or
// arrangement, sample frames for a sound. With one pixel per row, a height of 200 gives each of
// 200 tracks its own row.
NavigatorOverviewScene SceneOf(const Sequence* object, std::int64_t total, int height) {
  NavigatorOverviewScene scene;
  scene.object = object;
  scene.total = total;
  scene.size = {kColumns, height};
  scene.rowPixels = 1;
  scene.colors.background = 0x202020;
  scene.colors.text = 0xF0F0F0;
  return scene;
}

// A fresh overview each time: nothing is kept from an earlier build.
void BuildFresh(benchmark::State& state, const NavigatorOverviewScene& scene) {
  for (auto _ : state) {
    // Created inside the loop, so its construction and destruction are timed too. It is declared
    // before the guard, so the lock is released before the overview is destroyed.
    NavigatorOverview overview;
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    overview.Build(token, scene);
    benchmark::DoNotOptimize(overview.Normal().pixels);
  }
}

// 200 tracks, each with a Seq event every quarter note (appended in time
// order, which a million events need).
Arrangement* TracksOfEvents() {
  // Built on the first call and kept for the rest of the process, because two benches share it and
  // the library may call a bench function several times while it settles on an iteration count.
  static Arrangement* arrangement = [] {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* made = new Arrangement(token);
    // One sequence, attached to the arrangement, is the source of all the million events.
    auto* source = new Sequence(token);
    source->AttachChild(token, *made, nullptr);
    std::vector<Track*> tracks;
    for (int t = 0; t < 200; ++t) {
      tracks.push_back(new Track(token));
      made->AddTrack(token, tracks.back(), nullptr);
    }
    EventEditScope scope(token, *made);
    scope.Begin();
    // Time is the outer loop and the tracks the inner one, so 200 events share each position
    // before it moves on. Swapping the loops would send the time back to 0 at each new track and
    // break the order Append is given.
    for (int e = 0; e < 5000; ++e)
      for (Track* track : tracks) {
        auto* event = CreateEventOf<SourceEvent>();
        // Events start every 16,384 units and last 8,192, so half of each step is a gap. The 5,000
        // steps span 1,250 bars.
        event->Set(e * kBar / 4, kBar / 8, 0, 1.0, source, track);
        scope.Append(event);
      }
    made->SetEndPosition(token, scope.ComputeEnd());
    scope.Commit();
    made->RebuildTrackStructure(token);
    return made;
  }();
  return arrangement;
}

void BM_OverviewOf200TracksOf5000Events(benchmark::State& state) {
  Arrangement* arrangement = TracksOfEvents();
  BuildFresh(state, SceneOf(arrangement, arrangement->GetEndPosition(), 200));
}
BENCHMARK(BM_OverviewOf200TracksOf5000Events)->Unit(benchmark::kMillisecond);

void BM_OverviewOf100000Notes(benchmark::State& state) {
  static Sequence* notes = [] {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* sequence = new Sequence(token);
    EventEditScope scope(token, *sequence);
    scope.Begin();
    for (int i = 0; i < 100000; ++i) {
      auto* n = CreateEventOf<NoteEvent>();
      // Widened before the multiplication. Each note starts where the one before it ends, 4,096
      // units apart, so the 100,000 notes fill 6,250 bars.
      n->position = std::int64_t(i) * kBar / 16;
      n->length = kBar / 16;
      // Gives 36 to 83: i = 1 gives 43 and i = 7 gives 36 + 49 % 48 = 37. As 7 and 48 share no
      // factor, all 48 pitches occur before one repeats.
      n->note = static_cast<std::uint8_t>(36 + i * 7 % 48);
      n->velocity = 100;
      n->releaseVelocity = 64;
      scope.Insert(n, nullptr);
    }
    scope.Commit();
    return sequence;
  }();
  BuildFresh(state, SceneOf(notes, notes->GetEndPosition(), 60));
}
BENCHMARK(BM_OverviewOf100000Notes)->Unit(benchmark::kMillisecond);

void BM_OverviewOfAnHourOfStereo(benchmark::State& state) {
  // The sound is made on first use, here before the timed loop, and then kept.
  hour_bench::HourOfStereo& hour = hour_bench::Hour();
  // The 172,800,000 frames over 1,600 columns make 108,000 frames a column.
  BuildFresh(state, SceneOf(hour.sound, hour_bench::kFrames, 60));
}
BENCHMARK(BM_OverviewOfAnHourOfStereo)->Unit(benchmark::kMillisecond);

// Scrolling a shown navigator a bar at a time over the 200 tracks.
void BM_ScrollOverTheCachedOverview(benchmark::State& state) {
  RegisterNavigatorRegion([] { return 11; });
  Arrangement* arrangement = TracksOfEvents();
  EditorProfile profile;
  auto descriptor = RegionTypeFactoryById(static_cast<int>(RegionKind::kNavigator));
  // The descriptor must be changed before the move into the profile below.
  descriptor->lastHeight = 60;
  profile.lastLeftPaneWidth = 200;
  profile.InsertRegion(std::move(descriptor), nullptr, true);
  EditorView view{false};
  // The view is 200 wider than the image, to make up for the left pane set above.
  view.SetSize(kColumns + 200, 400);
  view.SetProfile(&profile);
  view.SetShown(true);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    view.SetObject(token, arrangement);
  }
  view.SetTimeRange(0, 64 * kBar);
  // Deliver the signals of the new object and range before the build count is read, so that a
  // build they cause isn't counted as one made by scrolling.
  SignalQueue::DeliverPending();
  auto& pane = dynamic_cast<NavigatorRegion&>(*view.GetRegions().at(0));
  const int before = pane.Overview().BuildCount();
  std::int64_t bar = 0;
  for (auto _ : state) {
    // Runs through bars 1 to 999 and then jumps back to 0. The farthest range ends at bar 999 + 64
    // = 1,063, inside the 1,250 bars of events.
    bar = (bar + 1) % 1000;
    view.SetTimeRange(bar * kBar, (bar + 64) * kBar);
    // Delivered inside the loop, so the time includes the reaction to the new range and not just
    // the call that sets it.
    SignalQueue::DeliverPending();
  }
  state.counters["builds"] = pane.Overview().BuildCount() - before;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    // The arrangement outlives this function but the view doesn't, so the view is detached from it
    // before being destroyed.
    view.SetObject(token, nullptr);
  }
  // Replaces the view registered at the top with none, so the registration doesn't outlast this
  // bench.
  RegisterRegionView(RegionKind::kNavigator, nullptr);
}
BENCHMARK(BM_ScrollOverTheCachedOverview)->Unit(benchmark::kMicrosecond);

}  // namespace
