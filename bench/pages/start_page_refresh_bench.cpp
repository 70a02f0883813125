// The Start page's whole refresh over the 500-project tree of the scan
// bench, inside a frame: the rescan, the sections, the tiles taken over by
// path and the layout. After the first refresh no tile is made.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/text/utf8.h"
#include "pages/frame/project_window_frame.h"
#include "pages/start/start_page.h"

namespace {

void RefreshFiveHundredProjects(benchmark::State& state) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "tarvik-bench-start-page";
  std::filesystem::remove_all(root);
  for (int a = 0; a < 5; ++a)
    for (int b = 0; b < 5; ++b)
      for (int c = 0; c < 5; ++c) {
        const std::filesystem::path folder =
            root / ("A" + std::to_string(a)) / ("B" + std::to_string(b)) / ("C" + std::to_string(c)) / "D";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "cover.png") << "x";
        for (int p = 0; p < 4; ++p) std::ofstream(folder / ("Song " + std::to_string(p) + ".tvk")) << "x";
      }
  FrameEnvironment env;
  const std::wstring rootPath = FromUtf8(root.string());
  env.start.projectRoot = [rootPath] { return rootPath; };
  ProjectWindowFrame frame(std::move(env));
  frame.SetRect({0, 0, 1600, 1000});
  StartPage& page = frame.Start();
  page.Refresh();
  const std::size_t first = page.TilesMade();
  for (auto _ : state) page.Refresh();
  state.counters["tiles"] = static_cast<double>(first);
  state.counters["tiles made after the first"] = static_cast<double>(page.TilesMade() - first);
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}
BENCHMARK(RefreshFiveHundredProjects)->Unit(benchmark::kMillisecond);

}  // namespace
