// The cost of saving over a project file when earlier failed saves left
// temporary files beside it: each save probes "<target>Temp001" onwards
// for the first free name. The project is small, so that the probing shows;
// the argument is the number of temporary files left over (up to 998 of
// the 999 names). Counter: probes per save.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include <fmt/format.h>

#include "bench/storage/bench_files.h"
#include "bench/storage/plain_file_io.h"
#include "core/project_lock.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "storage/projectfile/project_save.h"

namespace {

void BM_SaveOverLeftoverTemporaries(benchmark::State& state) {
  BenchFolder folder("tarvik_safe_save_bench");
  const std::int64_t leftovers = state.range(0);
  for (std::int64_t n = 1; n <= leftovers; ++n)
    std::ofstream(folder.Path() / fmt::format("Song.tvkTemp{:03d}", n)) << "left over";
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project;
  for (int i = 0; i < 20; ++i) {
    auto* child = new Folder;
    child->AttachChild(token, *project, nullptr);
    child->SetName(token, L"Folder " + std::to_wstring(i));
  }
  const std::wstring path = WidePath(folder.Path() / "Song.tvk");
  if (WriteProjectFileSafely(path, token, *project) != kFileOk) state.SkipWithError("first save failed");
  for (auto _ : state) {
    if (WriteProjectFileSafely(path, token, *project) != kFileOk) state.SkipWithError("save failed");
  }
  state.counters["probes"] = static_cast<double>(leftovers + 2);
  project->Delete(token);
}
BENCHMARK(BM_SaveOverLeftoverTemporaries)->Arg(0)->Arg(100)->Arg(998)->Unit(benchmark::kMicrosecond);

}  // namespace
