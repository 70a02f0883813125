#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/project_lock.h"
#include "core/signals/signal_queue.h"
#include "editor/view/editor_view.h"
#include "editor/view/time_axis.h"
#include "model/arrangement/arrangement.h"

namespace {

constexpr int kWidth = 4000;

// The ranges of a zoom drag: the length grows and shrinks a little with
// every mouse move, about a fixed press point.
std::int64_t DragLength(std::int64_t step) { return 65536 * 64 + (step % 200) * 977; }

}  // namespace

// One update of a zoom drag over a time area 4000 columns wide: the range
// bounded and stored, the nested mapping and the column table refilled
// (the goal: at most 0.3 ms).
static void BM_EditorViewSetTimeRange(benchmark::State& state) {
  Arrangement* arrangement = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement = new Arrangement(token);
    arrangement->SetEndPosition(token, 65536 * 400);
  }
  {
    EditorView view(false);
    view.SetSize(kWidth, 300);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      view.SetObject(token, arrangement);
    }
    view.ApplyProfile();  // no profile: the whole width is the time area
    std::int64_t step = 0;
    for (auto _ : state) {
      const std::int64_t length = DragLength(++step);
      const std::int64_t start = 65536 * 100 - length / 3;
      benchmark::DoNotOptimize(view.SetTimeRange(start, start + length));
    }
    SignalQueue::DeliverPending();
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  arrangement->Delete(token);
}
BENCHMARK(BM_EditorViewSetTimeRange)->Unit(benchmark::kMicrosecond);

// The column table alone, zoomed out and zoomed in.
static void BM_TimeAxisFill(benchmark::State& state) {
  TimeAxis axis;
  axis.SetColumns(0, kWidth);
  const std::int64_t base = state.range(0);
  std::int64_t step = 0;
  for (auto _ : state) {
    axis.SetRange(1000, 1000 + base + (++step % 100));
    benchmark::DoNotOptimize(axis.Table().data());
  }
}
BENCHMARK(BM_TimeAxisFill)->Arg(65536 * 64)->Arg(1000)->Unit(benchmark::kMicrosecond);
