// The grid of a timeline pane 4000 columns wide at its finest, 1/128
// triplets 13.6 columns apart: the lines one paint pass plans (the goal
// for the whole grid of a pass is 1 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "editor/view/grid_plan.h"
#include "editor/view/time_axis.h"
#include "model/timeline/signature_iterator.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kFinestTriplets = 39;

void BM_FinestGridOver4000Columns(benchmark::State& state) {
  TimeAxis axis;
  axis.SetColumns(200, kWidth);
  axis.SetRange(3 * 65536 + 1000, 3 * 65536 + 1000 + 100000);
  GridRequest request;
  request.axis = &axis;
  request.objectLength = axis.Length();
  request.snapGrid = true;
  request.gridCode = kFinestTriplets;
  request.clipLeft = 200;
  request.clipRight = 200 + kWidth;
  std::vector<GridSection> sections;
  std::vector<GridLine> lines;
  for (auto _ : state) {
    CollectGridSections(nullptr, axis.Start(), axis.End(), sections);
    PlanGridLines(request, sections, lines);
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_FinestGridOver4000Columns)->Unit(benchmark::kMicrosecond);

}  // namespace
