// The Start page's rescan of the project root: 500 projects spread over four
// folder levels (5 × 5 × 5 folders of four projects each, with a picture per
// folder), scanned and grouped into sections. The page's whole refresh must
// stay within 200 ms; this is the part that touches the disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/text/utf8.h"
#include "pages/start/project_folder_entry.h"
#include "pages/start/start_sections.h"

namespace {

class ProjectTree {
 public:
  ProjectTree() : root_(std::filesystem::temp_directory_path() / "tarvik-bench-project-tree") {
    std::filesystem::remove_all(root_);
    for (int a = 0; a < 5; ++a)
      for (int b = 0; b < 5; ++b)
        for (int c = 0; c < 5; ++c) {
          const std::filesystem::path folder =
              root_ / ("A" + std::to_string(a)) / ("B" + std::to_string(b)) / ("C" + std::to_string(c)) / "D";
          std::filesystem::create_directories(folder);
          std::ofstream(folder / "cover.png") << "x";
          for (int p = 0; p < 4; ++p) std::ofstream(folder / ("Song " + std::to_string(p) + ".tvk")) << "x";
        }
  }
  ~ProjectTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::wstring Path() const { return FromUtf8(root_.string()); }

 private:
  std::filesystem::path root_;
};

void ScanFiveHundredProjects(benchmark::State& state) {
  const ProjectTree tree;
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
