// The Format pane with 10^5 events in view: laying out every label (the
// goal is 20 ms, as for the Event List's rows); a tempo event inserted and
// removed (the model's own work included) and a selection shown, each of
// which patches one label on the GUI thread and lays out nothing else.
#include <benchmark/benchmark.h>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/format_region_type.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "editor/view/region_factories.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "regions/format/format_region.h"
#include "regions/format/format_regions.h"

namespace {

constexpr int kEvents = 100000;
constexpr std::int64_t kSpacing = 64;

// The same kind of scene for the Format pane. The `show` argument picks both the type of event
// created and what the pane displays, so the two agree.
struct LaneOfManyEvents {
  explicit LaneOfManyEvents(FormatShow show) {
    RegisterFormatRegion();
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      arrangement = new Arrangement(token);
      EventEditScope scope(token, *arrangement);
      scope.Begin();
      for (int i = 0; i < kEvents; ++i) {
        if (show == FormatShow::kTempo) {
          auto* tempo = CreateEventOf<TempoEvent>();
          // Each tempo event gets a value of its own, from 1,200,000 up to 1,299,999, so no two
          // neighbours are equal.
          tempo->Set(i * kSpacing, 0, 0, 1200000 + i);
          scope.Append(tempo);
        } else {
          auto* marker = CreateEventOf<MarkerEvent>();
          marker->position = i * kSpacing;
          marker->SetText(L"Marker");
          scope.Append(marker);
        }
      }
      arrangement->SetEndPosition(token, scope.ComputeEnd());
      scope.Commit();
    }
    auto descriptor = RegionTypeFactoryById(static_cast<int>(RegionKind::kFormat));
    // The descriptor is adjusted before it is moved into the profile, as the local pointer can't
    // be used after the move. The unchecked cast relies on the factory for kFormat returning a
    // FormatRegionType.
    static_cast<FormatRegionType&>(*descriptor).show = show;
    profile.InsertRegion(std::move(descriptor), nullptr, true);
    view.SetSize(800, 200);
    view.SetProfile(&profile);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, arrangement);
    }
    SignalQueue::DeliverPending();
    view.SetTimeRange(0, kEvents * kSpacing);
    SignalQueue::DeliverPending();
  }
  ~LaneOfManyEvents() {
    // The view is hidden and the pending signals are delivered before the exclusive lock is taken
    // and the arrangement deleted.
    view.SetShown(false);
    SignalQueue::DeliverPending();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->Delete(token);
  }
  FormatRegion& Pane() { return dynamic_cast<FormatRegion&>(*view.GetRegions().at(0)); }

  Arrangement* arrangement = nullptr;
  EditorProfile profile;
  EditorView view{false};
};

void BM_FormatLaneLayoutOf100000Markers(benchmark::State& state) {
  LaneOfManyEvents lane(FormatShow::kMarker);
  for (auto _ : state) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    lane.Pane().ComputeRangeColumns(token);
  }
  state.counters["labels"] = static_cast<double>(lane.Pane().Labels().size());
}
BENCHMARK(BM_FormatLaneLayoutOf100000Markers)->Unit(benchmark::kMillisecond);

// Times a pair of edits, so a reported time covers one insert and one removal, each with its own
// commit. Every iteration leaves the lane with the events it started with.
void BM_FormatLaneTempoInsertAndRemoveAmong100000(benchmark::State& state) {
  LaneOfManyEvents lane(FormatShow::kTempo);
  auto* tempo = CreateEventOf<TempoEvent>();
  // The time lies halfway between two existing events: 50,000 * 64 + 32 = 3,200,032, between
  // 3,200,000 and 3,200,064. The insert therefore lands in the middle of the lane, on no other
  // event's position.
  tempo->Set(kEvents / 2 * kSpacing + kSpacing / 2, 0, 0, 1000000);
  for (auto _ : state) {
    // The lock is taken inside the loop, so its cost is part of the measured time.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    EventEditScope scope(token, *lane.arrangement);
    scope.Begin();
    scope.Insert(tempo, nullptr);
    scope.Commit();
    scope.Begin();
    // The same event object is taken out and put back in the next iteration, so no event is
    // created or deleted inside the loop.
    scope.Remove(tempo);
    scope.Commit();
  }
  state.counters["labels"] = static_cast<double>(lane.Pane().Labels().size());
  // The last iteration has removed the event from the arrangement, so the bench must delete it
  // itself. Pending signals are delivered first, while the event still exists.
  SignalQueue::DeliverPending();
  Event::Delete(tempo, true);
}
BENCHMARK(BM_FormatLaneTempoInsertAndRemoveAmong100000)->Unit(benchmark::kMicrosecond);

// A selection shown on its label: the patch alone, no tempo map rebuilt.
void BM_FormatLaneSelectionAmong100000(benchmark::State& state) {
  LaneOfManyEvents lane(FormatShow::kTempo);
  Event* middle = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    middle = lane.arrangement->FirstEvent();
    // Walks 50,000 steps from the first event, outside the timed loop. The pointer stays usable
    // after the lock is released because this bench removes no events.
    for (int i = 0; i < kEvents / 2; ++i) middle = lane.arrangement->NextEvent(middle);
  }
  bool on = true;
  for (auto _ : state) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    EventEditScope scope(token, *lane.arrangement);
    scope.Begin();
    scope.SetSelected(middle, on);
    scope.Commit();
    // Flipping the state makes every commit carry a real change: on, off, on and so forth. Setting
    // the same value again would leave no selection change to show.
    on = !on;
  }
  SignalQueue::DeliverPending();
}
BENCHMARK(BM_FormatLaneSelectionAmong100000)->Unit(benchmark::kMicrosecond);

}  // namespace
