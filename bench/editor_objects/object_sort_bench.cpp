#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/project_lock.h"
#include "editor/objects/object_commands.h"
#include "gui/views/object_list_view.h"
#include "model/objects/folder.h"

// Sort Alphabetically of 5,000 objects of one folder, named in a shuffled
// order with many equal names (the goal: at most 20 ms).
static void BM_SortObjectsAlphabetically(benchmark::State& state) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* root = new Folder();
  SelectedObjectList selection;
  for (int i = 0; i < 5000; ++i) {
    auto* folder = new Folder();
    const int key = (i * 7919) % 1250;
    folder->SetName(token, (key % 2 == 0 ? L"Take " : L"take ") + std::to_wstring(key));
    folder->AttachChild(token, *root, nullptr);
    auto entry = std::make_unique<SelectedObjectEntry>();
    entry->object.Set(folder);
    entry->withChildren = false;
    selection.push_back(std::move(entry));
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Back to the shuffled order for each run.
    for (const auto& entry : selection) entry->Get()->AttachChild(token, *root, nullptr);
    state.ResumeTiming();
    SortObjectsAlphabetically(token, selection);
  }
  root->Delete(token);
}
BENCHMARK(BM_SortObjectsAlphabetically)->Unit(benchmark::kMillisecond);
