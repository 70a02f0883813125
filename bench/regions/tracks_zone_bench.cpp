// The Tracks pane on an arrangement of 500 tracks and 20,000 events, 1080
// pixels high and 1920 wide: the zone rebuild of one scroll step (goal
// 1 ms, and no allocation once the pools and row lists have grown).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/allocation_counter.h"
#include "bench/regions/tracks_bench_scene.h"

namespace {

using namespace tracks_bench;

void BM_ZoneRebuildPerScrollStep(benchmark::State& state) {
  static Scene* scene = [] {
    auto* made = new Scene();
    made->Show();
    return made;
  }();
  TracksRegion& pane = scene->Pane();
  const int step = std::max(1, 1080 / 16);
  int top = 0;
  const auto scroll = [&] {
    top = top + step > pane.ContentHeight() - 1080 ? 0 : top + step;
    pane.SetScrollTop(top);
    pane.Rebuild();
  };
  // Warm-up: the pools and row lists grow to what a view needs.
  for (int i = 0; i < 40; ++i) {
    scroll();
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    pane.ComputeRangeColumns(token);
  }
  std::int64_t allocations = 0;
  std::int64_t zones = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scroll();
    state.ResumeTiming();
    const std::int64_t before = AllocationCount();
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      pane.ComputeRangeColumns(token);
    }
    allocations += AllocationCount() - before;
    state.PauseTiming();
    for (const auto& row : pane.Rows()) zones += static_cast<std::int64_t>(row->zones.size());
    state.ResumeTiming();
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["zones_per_step"] =
      benchmark::Counter(static_cast<double>(zones), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ZoneRebuildPerScrollStep)->Unit(benchmark::kMicrosecond);

}  // namespace
