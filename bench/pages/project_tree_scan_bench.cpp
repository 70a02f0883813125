// The Start page's rescan of the project root: 500 projects spread over four
// folder levels (5 × 5 × 5 folders of four projects each, with a picture per
// folder), scanned and grouped into sections. The page's whole refresh must
// stay within 200 ms; this is the part that touches the disk.
#include <benchmark/benchmark.h>

#include "bench/pages/project_tree_fixture.h"
#include "pages/start/project_folder_entry.h"
#include "pages/start/start_sections.h"

namespace {

void ScanFiveHundredProjects(benchmark::State& state) {
  const ProjectTree tree("tarvik-bench-project-tree");
  std::size_t sections = 0;
  for (auto _ : state) {
    const auto root = ScanProjectRoot(tree.Path());
    sections = BuildFolderSections(*root).size();
    benchmark::DoNotOptimize(sections);
  }
  state.counters["sections"] = static_cast<double>(sections);
}
BENCHMARK(ScanFiveHundredProjects)->Unit(benchmark::kMillisecond);

}  // namespace
