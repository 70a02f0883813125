// The Event List with 10^5 events in view: rebuilding its rows (the goal is
// 20 ms) and building one row's texts (the goal is 2 µs a row, the drawing
// aside).
#include <benchmark/benchmark.h>

#include <iterator>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "regions/eventlist/event_descriptions.h"
#include "regions/eventlist/event_list_control.h"
#include "regions/eventlist/event_list_region.h"
#include "regions/eventlist/event_list_regions.h"

namespace {

// Times are computed as int here: the largest product, 100,000 * 64 = 6,400,000, fits easily.
constexpr int kEvents = 100000;
constexpr std::int64_t kBar = 65536;

// Holds the whole scene a bench needs, built before its timed loop starts. The arrangement is held
// by a raw pointer and deleted by hand in the destructor.
struct ListOfManyEvents {
  ListOfManyEvents() {
    RegisterEventListRegion();
    {
      // The exclusive lock lasts only for this block. It is released before the view is set up,
      // and the shared lock is taken separately to hand the arrangement over.
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      arrangement = new Arrangement(token);
      EventEditScope scope(token, *arrangement);
      scope.Begin();
      for (int i = 0; i < kEvents; ++i) {
        auto* marker = CreateEventOf<MarkerEvent>();
        // Positions rise with i, so appending keeps time order. The last marker sits at 99,999 *
        // 64 = 6,399,936.
        marker->position = i * 64;
        marker->SetText(L"Marker");
        scope.Append(marker);
      }
      arrangement->SetEndPosition(token, scope.ComputeEnd());
      scope.Commit();
    }
    profile.InsertRegion(RegionTypeFactoryById(static_cast<int>(RegionKind::kEventList)), nullptr, true);
    view.SetSize(800, 400);
    view.SetProfile(&profile);
    view.SetShown(true);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, arrangement);
    }
    // Signals are delivered with no guard held, once for the new object and once for the new
    // range, so that work queued by the setup runs here and not in a timed loop.
    SignalQueue::DeliverPending();
    // The range ends at 6,400,000, just past the last marker, so all the markers are in view.
    view.SetTimeRange(0, kEvents * 64);
    SignalQueue::DeliverPending();
  }
  ~ListOfManyEvents() {
    view.SetShown(false);
    SignalQueue::DeliverPending();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->Delete(token);
  }
  // The profile gets one region, so index 0 is the list. A missing region or one of another type
  // throws instead of giving a bad reference.
  EventListRegion& Pane() { return dynamic_cast<EventListRegion&>(*view.GetRegions().at(0)); }

  Arrangement* arrangement = nullptr;
  EditorProfile profile;
  // Declared after the profile, whose address it is given, so that it is destroyed first.
  EditorView view{false};
};

void BM_EventListRowsOf100000Events(benchmark::State& state) {
  ListOfManyEvents list;
  for (auto _ : state) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    list.Pane().ComputeRangeColumns(token);
  }
  state.counters["rows"] = static_cast<double>(list.Pane().List().RowCount());
}
BENCHMARK(BM_EventListRowsOf100000Events)->Unit(benchmark::kMillisecond);

void BM_EventListRowTexts(benchmark::State& state) {
  ListOfManyEvents list;
  wchar_t text[kDescriptionCapacity];
  std::int32_t row = 0;
  // Read once, before the loop. It must not be 0, because the row index wraps with a modulo by it.
  const std::int32_t rows = list.Pane().List().RowCount();
  for (auto _ : state) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    // The event pointer is fetched anew under each iteration's lock and not kept beyond it.
    const Event* event = list.Pane().RowEvent(row);
    const PositionCells cells = SplitPosition(list.arrangement, event->position, 16, false);
    DescribeEventText(token, *event, list.arrangement, true, 44100, 16, text, std::size(text));
    benchmark::DoNotOptimize(cells);
    benchmark::DoNotOptimize(text);
    row = (row + 1) % rows;
  }
}
BENCHMARK(BM_EventListRowTexts)->Unit(benchmark::kNanosecond);

}  // namespace
