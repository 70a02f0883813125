// The plug-in scan over 200 copies of a test plug-in (total and per file),
// and the instance loader bringing up 64 shared instances of Fenwa (each
// its own sharing key) against 64 direct loads and opens of the module.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/waitable_event.h"
#include "core/project_lock.h"
#include "core/signals/signal_queue.h"
#include "core/text/utf8.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/instances/instance_loader.h"
#include "devices/hosting/scan/instance_load_importer.h"
#include "devices/hosting/scan/plugin_folder_scan.h"
#include "devices/hosting/vst_host.h"
#include "devices/hosting/vst_module.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/project/project.h"
#include "model/tracks/track.h"

namespace {

constexpr int kScanFiles = 200;
constexpr int kInstances = 64;

std::filesystem::path BenchFolder(const char* name) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void BM_ScanOfPluginFiles(benchmark::State& state) {
  const std::filesystem::path folder = BenchFolder("tarvik-bench-scan");
  for (int i = 0; i < kScanFiles; ++i)
    std::filesystem::copy_file(GAIN_MODULE, folder / ("Plugin" + std::to_string(i) + ".dll"));
  const std::wstring documents = FromUtf8(BenchFolder("tarvik-bench-scan-documents").string());
  VstHost host("Bench", "Bench");
  InstanceLibrary library;
  for (auto _ : state) {
    InstanceLoadImporter importer(library);
    PluginFolderScan scan(importer, documents + L"/PluginScanLog_x64.txt", documents + L"/PluginQuarantine_x64.txt");
    scan.LoadQuarantine();
    scan.Scan({FromUtf8(folder.string())});
    if (scan.Counts().imported != kScanFiles) {
      state.SkipWithError(("loaded " + std::to_string(scan.Counts().imported) + " of the files").c_str());
      break;
    }
  }
  // Seconds per file (shown with an SI prefix: 1.2m is 1.2 ms).
  state.counters["per_file"] = benchmark::Counter(double(kScanFiles) * double(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ScanOfPluginFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DirectLoadAndOpen(benchmark::State& state) {
  VstHost host("Bench", "Bench");
  const std::wstring path = FromUtf8(FENWA_MODULE);
  for (auto _ : state) {
    std::vector<std::unique_ptr<VstModule>> modules;
    for (int i = 0; i < kInstances; ++i) {
      auto module = std::make_unique<VstModule>();
      if (!module->Load(host, path, 0)) state.SkipWithError("Fenwa did not load");
      module->Open(44100.0, 256, 0, 0, 0);
      modules.push_back(std::move(module));
    }
    state.PauseTiming();
    modules.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DirectLoadAndOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// A project whose arrangement has 64 tracks, each on a Fenwa mapping of its
// own sharing key.
struct FenwaProject {
  Project* project = nullptr;
  Arrangement* arrangement = nullptr;

  explicit FenwaProject(VstHost& host) {
    std::int32_t uniqueId = 0;
    {
      VstModule probe;
      if (probe.Load(host, FromUtf8(FENWA_MODULE), 0)) uniqueId = probe.Effect()->uniqueID;
    }
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    project = new Project;
    arrangement = new Arrangement(token);
    arrangement->AttachChild(token, *project, nullptr);
    auto* definition = new DeviceDefinition();
    definition->AttachChild(token, *project, nullptr);
    for (int i = 0; i < kInstances; ++i) {
      auto* map = new DeviceMap();
      map->AttachChild(token, *project, nullptr);
      map->SetDeviceDefinition(token, definition);
      map->SetPluginFile(token, FromUtf8(FENWA_MODULE), uniqueId, i);
      auto* track = new Track(token);
      track->SetDeviceMap(token, map);
      arrangement->AddTrack(token, track, nullptr);
    }
    SignalQueue::DeliverPending();
  }
  ~FenwaProject() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    project->Delete(token);
  }
};

// The main window's wake-up: the GUI thread runs its queue as soon as the
// loader hands something over.
class BenchLoaderServices : public InstanceLoaderServices {
 public:
  void WakeGuiThread() override { wake.Set(); }
  WaitableEvent wake{WaitableEvent::ResetMode::Auto};
};

void PumpUntilIdle(InstanceLoader& loader, BenchLoaderServices& services) {
  WaitableEvent* events[] = {&services.wake, &loader.IdleEvent()};
  while (loader.IsBusy()) {
    SignalQueue::DeliverPending();
    WaitableEvent::WaitAny(events, 100);
  }
}

void BM_LoaderBringsUpSharedInstances(benchmark::State& state) {
  VstHost host("Bench", "Bench");
  InstanceLibrary library;
  BenchLoaderServices services;
  InstanceLoader loader(services);
  FenwaProject fenwa(host);
  for (auto _ : state) {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      loader.SetArrangement(token, fenwa.arrangement);
    }
    PumpUntilIdle(loader, services);
    if (library.Instances().size() != std::size_t(kInstances)) state.SkipWithError("not every instance loaded");
    state.PauseTiming();
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      loader.SetArrangement(token, nullptr);
    }
    PumpUntilIdle(loader, services);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoaderBringsUpSharedInstances)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
