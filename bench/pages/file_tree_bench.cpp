// The file browser on one big folder: a scan of 10^4 and 5 × 10^4 sound
// files (a fresh scan, sorted folders first and by name with digit runs as
// numbers; then a rescan that keeps every entry), and the rows of the list
// rebuilt from 5 × 10^4 entries. Names come in tie-rich groups that differ
// only in letter case, which the order takes as equal and keeps as found.
// The scan must stay within 0.5 s at 5 × 10^4, the rebuild within 50 ms.
// The used marks after one change of a project with 2,000 sounds among
// 2 × 10^4 listed files (the paths gathered and the marks renewed, as the
// file browser does at each project change) must stay within 10 ms: a sound
// relinked (one path gone, another new), a sound added and an edit that
// changes no path.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "core/text/file_name_order.h"
#include "core/text/utf8.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "pages/browser/file_browser_panel.h"
#include "pages/browser/used_paths.h"

namespace {

class BigFolder {
 public:
  explicit BigFolder(int files) : root_(std::filesystem::temp_directory_path() / ("tarvik-bench-files-" + std::to_string(files))) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "Folder");
    for (int i = 0; i < files; ++i) {
      // Groups of four: "Take 12.wav", "take 12.wav", "TAKE 12.wav", "Take 012.wav".
      static const char* const kForms[] = {"Take ", "take ", "TAKE ", "Take 0"};
      std::ofstream(root_ / (std::string(kForms[i % 4]) + std::to_string(i / 4) + ".wav"));
    }
  }
  ~BigFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::wstring Path() const { return FromUtf8(root_.string()); }

 private:
  std::filesystem::path root_;
};

bool InOrder(const FileEntry& folder) {
  for (std::size_t i = 1; i < folder.children.size(); ++i) {
    const FileEntry& a = *folder.children[i - 1];
    const FileEntry& b = *folder.children[i];
    if (a.IsFolder() != b.IsFolder() ? b.IsFolder() : CompareFileNames(a.name, b.name) > 0) return false;
  }
  return true;
}

void ScanFolder(benchmark::State& state) {
  const BigFolder folder(int(state.range(0)));
  FileTree tree;
  for (auto _ : state) tree.SetFolder(folder.Path());
  if (!InOrder(tree.Shown())) state.SkipWithError("the scan is out of order");
  state.counters["entries"] = double(tree.Shown().children.size());
}
BENCHMARK(ScanFolder)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void RescanFolder(benchmark::State& state) {
  const BigFolder folder(int(state.range(0)));
  FileTree tree;
  tree.SetFolder(folder.Path());
  const FileEntry* first = tree.Shown().children.front().get();
  for (auto _ : state) tree.ScanFolder(tree.Shown());
  if (tree.Shown().children.front().get() != first) state.SkipWithError("the rescan made new entries");
}
BENCHMARK(RescanFolder)->Arg(50000)->Unit(benchmark::kMillisecond);

void RebuildRows(benchmark::State& state) {
  const BigFolder folder(50000);
  FileBrowserServices services;
  services.documentsFolder = [&] { return folder.Path(); };
  FileBrowserPanel panel(services);
  panel.List().SetRect({0, 0, 400, 600});
  for (auto _ : state) {
    panel.RememberCaret();
    panel.RebuildRows();
  }
  state.counters["rows"] = double(panel.List().Rows().size());
}
BENCHMARK(RebuildRows)->Unit(benchmark::kMillisecond);

enum class UsedChange { kRelink, kAddedSound, kNoPath };

// Every tenth listed file used by a sound of its own.
void UsedMarksAfterOneChange(benchmark::State& state) {
  const auto change = static_cast<UsedChange>(state.range(0));
  const BigFolder folder(20000);
  FileTree tree;
  tree.SetFolder(folder.Path());
  std::vector<std::wstring> listed;
  for (const auto& child : tree.Shown().children) listed.push_back(child->GetFullPath());
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project();
  Sound* relinked = nullptr;
  for (std::size_t i = 0; i < listed.size(); i += 10) {
    relinked = new Sound(hold);
    relinked->AttachChild(hold, *project, nullptr);
    relinked->SetFilePath(hold, listed[i]);
  }
  tree.SetUsedPaths(ProjectUsedPaths(*project));
  std::size_t next = 1;
  for (auto _ : state) {
    if (change == UsedChange::kRelink) {
      relinked->SetFilePath(hold, listed[next]);
    } else if (change == UsedChange::kAddedSound) {
      auto* added = new Sound(hold);
      added->AttachChild(hold, *project, nullptr);
      added->SetFilePath(hold, listed[next]);
    }
    next = next % 10 == 9 ? next + 2 : next + 1;
    if (next >= listed.size()) next = 1;
    tree.SetUsedPaths(ProjectUsedPaths(*project));
  }
  std::size_t used = 0;
  for (const auto& child : tree.Shown().children) used += child->used ? 1 : 0;
  if (used < listed.size() / 10) state.SkipWithError("marks went missing");
  state.counters["used"] = double(used);
  project->Delete(hold);
}
BENCHMARK(UsedMarksAfterOneChange)
    ->ArgName("change")
    ->Arg(int(UsedChange::kRelink))
    ->Arg(int(UsedChange::kAddedSound))
    ->Arg(int(UsedChange::kNoPath))
    ->Unit(benchmark::kMillisecond);

}  // namespace
