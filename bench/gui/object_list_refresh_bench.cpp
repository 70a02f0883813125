// Rebuilding the rows of an object list over a project of 10^5 folders:
// 1000 top folders of 99 each, all collapsed (1000 rows), and with one top
// folder expanded (1099 rows). The walk skips collapsed subtrees, so the
// time follows the rows shown, not the size of the project.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "gui/views/object_list_view.h"
#include "model/objects/folder.h"
#include "model/project/project.h"

namespace {

constexpr int kTopFolders = 1000;
constexpr int kFoldersEach = 99;

struct ObjectListBenchScene {
  ObjectListBenchScene() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    folders.reserve(kTopFolders * (kFoldersEach + 1));
    for (int i = 0; i < kTopFolders; ++i) {
      folders.push_back(std::make_unique<Folder>());
      Folder& top = *folders.back();
      top.AttachChild(token, project, nullptr);
      for (int j = 0; j < kFoldersEach; ++j) {
        folders.push_back(std::make_unique<Folder>());
        folders.back()->AttachChild(token, top, nullptr);
      }
    }
    view.SetRect({0, 0, 300, 800});
    view.OnResized();
    view.SetShown(true);
    view.SetObject(token, &project);
  }
  ~ObjectListBenchScene() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    view.SetObject(token, nullptr);
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) (*it)->Detach(token);
  }
  Project project;
  std::vector<std::unique_ptr<Folder>> folders;
  ObjectListView view;
};

void BM_ObjectListRefreshRows(benchmark::State& state) {
  ObjectListBenchScene scene;
  if (state.range(0) != 0) scene.folders[0]->SetExpanded(&scene.view, true);
  for (auto _ : state) scene.view.RefreshRows();
  state.counters["rows"] = static_cast<double>(scene.view.list.RowCount());
}
BENCHMARK(BM_ObjectListRefreshRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
