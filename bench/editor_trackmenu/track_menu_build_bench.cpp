#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/project_lock.h"
#include "editor/trackmenu/track_menu.h"
#include "gui/windows/menu_builder.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/project/project.h"
#include "model/tracks/track.h"

namespace {

// Counts what is built, as cheaply as a sink can.
class CountingSink : public MenuSink {
 public:
  void* CreateMenu() override { return reinterpret_cast<void*>(++menus); }
  void DestroyMenu(void*) override {}
  void AppendSeparator(void*) override { ++lines; }
  void AppendItem(void*, std::uint32_t, bool, const std::wstring&) override { ++lines; }
  void AppendSubMenu(void*, void*, bool, bool, const std::wstring&) override { ++lines; }
  void EnableItem(void*, std::uint32_t, bool) override {}
  void CheckItem(void*, std::uint32_t, bool) override {}
  std::wstring ResourceText(std::uint32_t) override { return {}; }
  std::intptr_t menus = 0;
  std::int64_t lines = 0;
};

constexpr int kMappings = 2000;

}  // namespace

// The whole menu of a track in a project of 2,000 device mappings (the
// goal: at most 50 ms).
static void BM_TrackMenuBuildWith2000Mappings(benchmark::State& state) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project();
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  for (int i = 0; i < kMappings; ++i) {
    auto* map = new DeviceMap();
    map->AttachChild(token, *project, nullptr);
    map->SetName(token, L"Mapping " + std::to_wstring(i));
  }
  auto* group = new Track(token);
  group->SetGroupTrack(token, true);
  arrangement->AddTrack(token, group, nullptr);
  auto* track = new Track(token);
  track->SetLevel(token, 1);
  arrangement->AddTrack(token, track, nullptr);
  arrangement->RebuildTrackStructure(token);
  for (auto _ : state) {
    CountingSink sink;
    std::vector<TrackMenuBlock> blocks;
    {
      MenuBuilder menu(sink);
      TrackMenu::Build(menu, token, *track, TrackMenu::kTrackList, blocks);
    }
    benchmark::DoNotOptimize(sink.lines);
  }
  project->Delete(token);
}
BENCHMARK(BM_TrackMenuBuildWith2000Mappings)->Unit(benchmark::kMillisecond);
