// The plug-in database build: the probe and objects of one loaded plug-in
// (no load), and a scan of 100 copies of a test plug-in into a database
// tree (total and per file, loading included).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/plugins/plugin_database_importer.h"
#include "app/plugins/plugin_device_definition.h"
#include "core/catalogue/text_catalogue.h"
#include "core/project_lock.h"
#include "core/text/utf8.h"
#include "devices/hosting/hosted_device.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/scan/plugin_folder_scan.h"
#include "devices/hosting/vst_host.h"
#include "model/objects/model_signals.h"
#include "model/project/project.h"

namespace {

constexpr int kDatabaseFiles = 100;

// Sets up what both benchmarks need around the plug-in code: the model signals first, then the
// default texts, published through a global pointer. Each benchmark builds one before its other
// work and keeps it until it returns, on the early error return too.
struct DatabaseBenchWorld {
  DatabaseBenchWorld() {
    ModelSignals::Create();
    catalogue.LoadDefaults();
    SetTextCatalogue(&catalogue);
  }
  ~DatabaseBenchWorld() {
    // This body runs before the members are destroyed, so the global pointer is cleared while the
    // catalogue it refers to still exists.
    SetTextCatalogue(nullptr);
    ModelSignals::Destroy();
  }
  TextCatalogue catalogue;
  VstHost host{"Tester", "Tarvik"};
  InstanceLibrary library;
};

void BM_BuildOfOneLoadedPlugin(benchmark::State& state) {
  DatabaseBenchWorld world;
  InstanceRequest request;
  request.path = FromUtf8(GAIN_MODULE);
  request.key = -1;
  // Loading happens once, ahead of the timed loop, so the iterations measure only the probe and
  // the building of objects. The instance is handed back to the same library after the loop.
  HostedDevice* instance = world.library.CreateUnshared(request);
  if (instance == nullptr) {
    state.SkipWithError("the test plug-in does not load");
    return;
  }
  PluginDefinitionOptions options;
  options.surroundVariants = true;
  for (auto _ : state) {
    // The lock, a fresh project and its deletion are part of each timed pass. A new project keeps
    // the definitions of earlier passes from piling up in the devices folder.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* project = new Project();
    benchmark::DoNotOptimize(BuildPluginDeviceDefinition(token, *instance, instance->GetUniqueId(), options,
                                                         *project->GetDevicesFolder(token), nullptr));
    project->Delete(token);
  }
  world.library.Release(instance);
}
BENCHMARK(BM_BuildOfOneLoadedPlugin)->Unit(benchmark::kMicrosecond);

void BM_DatabaseScanOfPluginFiles(benchmark::State& state) {
  DatabaseBenchWorld world;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tarvik-bench-database";
  // Leftovers of an interrupted run have to go first: copy_file throws when its target already
  // exists, and extra files would change the count checked below.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (int i = 0; i < kDatabaseFiles; ++i)
    std::filesystem::copy_file(GAIN_MODULE, folder / ("Plugin" + std::to_string(i) + ".dll"));
  const std::wstring scanFolder = FromUtf8(folder.string());
  for (auto _ : state) {
    Project* database = nullptr;
    {
      // The inner block ends the exclusive hold before the scan starts; it is taken again only to
      // delete the database.
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      database = new Project();
    }
    PluginDatabaseImporter importer(*database);
    PluginFolderScan scan(importer, FromUtf8((folder / "scan.log").string()),
                          FromUtf8((folder / "quarantine.txt").string()));
    scan.Scan({scanFolder});
    // SkipWithError marks the run as failed but does not leave the loop body, so the database is
    // still deleted below.
    if (scan.Counts().imported != kDatabaseFiles) state.SkipWithError("not every plug-in was imported");
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    database->Delete(token);
  }
  // Seconds per file.
  state.counters["per_file"] = benchmark::Counter(double(kDatabaseFiles) * double(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  std::filesystem::remove_all(folder);
}
// Three passes over 100 files make 300 loads; 6 s of measured time would then show as 0.02 s in
// per_file.
BENCHMARK(BM_DatabaseScanOfPluginFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
