// The ruler's bar labels for one scroll or zoom step over a 4000-column time
// area, with the clock time of each bar (the goal is 0.1 ms a step).
#include <benchmark/benchmark.h>

#include "editor/view/time_axis.h"
#include "regions/ruler/ruler_labels.h"

namespace {

void BM_BarLabelsPerStep(benchmark::State& state) {
  // Two steps apart: scrolled by a bar and zoomed a little.
  TimeAxis axes[2];
  for (int i = 0; i < 2; ++i) {
    axes[i].SetColumns(200, 4000);
    axes[i].SetRange(i * 65536, i * 65536 + 64 * 65536 + i * 4096);
  }
  RulerLabelTable table;
  BarLabelRequest request;
  request.hundredthsAt = [](std::int64_t t) { return t / 655; };
  int step = 0;
  for (auto _ : state) {
    const TimeAxis& axis = axes[step++ & 1];
    request.axis = &axis;
    request.objectLength = axis.Length();
    BuildBarLabels(request, table);
    benchmark::DoNotOptimize(table.count);
  }
  state.counters["labels"] = static_cast<double>(table.count);
}
BENCHMARK(BM_BarLabelsPerStep)->Unit(benchmark::kMicrosecond);

}  // namespace
