// The Start page's whole refresh over the 500-project tree of the scan
// bench, inside a frame: the rescan, the sections, the tiles taken over by
// path and the layout. After the first refresh no tile is made.
#include <benchmark/benchmark.h>

#include "bench/pages/project_tree_fixture.h"
#include "pages/frame/project_window_frame.h"
#include "pages/start/start_page.h"

namespace {

void RefreshFiveHundredProjects(benchmark::State& state) {
  const ProjectTree tree("tarvik-bench-start-page");
  FrameEnvironment env;
  env.start.projectRoot = [&tree] { return tree.Path(); };
  ProjectWindowFrame frame(std::move(env));
  frame.SetRect({0, 0, 1600, 1000});
  StartPage& page = frame.Start();
  page.Refresh();
  const std::size_t first = page.TilesMade();
  for (auto _ : state) page.Refresh();
  state.counters["tiles"] = static_cast<double>(first);
  state.counters["tiles made after the first"] = static_cast<double>(page.TilesMade() - first);
}
BENCHMARK(RefreshFiveHundredProjects)->Unit(benchmark::kMillisecond);

}  // namespace
