// The cost of saving over a project file when earlier interrupted saves
// left temporary files beside it: each save first removes them (one folder
// listing and a removal each), then writes "<target>Temp001". The project
// is small, so that the clean-up shows; the argument is the number of
// temporary files left over, put back before every save (outside the
// timing). Counter: leftovers removed per save.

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
  auto leaveOver = [&] {
    for (std::int64_t n = 1; n <= leftovers; ++n)
      std::ofstream(folder.Path() / fmt::format("Song.tvkTemp{:03d}", n)) << "left over";
  };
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
    state.PauseTiming();
    leaveOver();
    state.ResumeTiming();
    if (WriteProjectFileSafely(path, token, *project) != kFileOk) state.SkipWithError("save failed");
  }
  state.counters["leftovers"] = static_cast<double>(leftovers);
  project->Delete(token);
}
BENCHMARK(BM_SaveOverLeftoverTemporaries)->Arg(0)->Arg(100)->Arg(999)->Unit(benchmark::kMicrosecond);

}  // namespace
