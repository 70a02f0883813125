// Saving and loading a big project against plain file calls moving the same
// number of bytes in the same run. Counters: bytes of the file and ratio =
// plain time / project time (goal at least 0.5 for both directions). Load
// also shows fresh_ratio: the plain read into a buffer allocated inside the
// clock and first touched by the read, as a load's own memory is (on some
// hosts first touching memory costs more than the read).
//
// The project: one arrangement of 1,000 tracks, a sequence of events and
// presets holding plug-in state blocks. Sizes are scaled down from the
// target figures (10^6 events, 100 MB of state) to keep a run short; the
// arguments give events and megabytes of state. The full size runs too
// (--benchmark_filter=/1000000/ alone).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/storage/bench_files.h"
#include "core/files/file_handle.h"
#include "core/project_lock.h"
#include "core/text/utf8.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/preset.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/project/project.h"
#include "model/tracks/track.h"
#include "storage/projectfile/project_save.h"

namespace {

constexpr int kTracks = 1000;
constexpr std::size_t kStateBlock = std::size_t(1) << 20;

Project* MakeProject(LockToken& token, std::int64_t events, std::int64_t stateMegabytes) {
  auto* project = new Project;
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  for (int i = 0; i < kTracks; ++i) {
    auto* track = new Track(token);
    track->SetName(token, L"Track " + std::to_wstring(i));
    arrangement->AddTrack(token, track, nullptr);
  }
  auto* sequence = new Sequence(token);
  sequence->AttachChild(token, *project, nullptr);
  {
    EventEditScope scope(token, *sequence);
    scope.Begin();
    for (std::int64_t i = 0; i < events; ++i) {
      auto* note = CreateEventOf<NoteEvent>();
      note->position = i * 7;
      note->note = std::uint8_t(i % 128);
      note->velocity = 100;
      note->length = 5;
      scope.Insert(note, nullptr);
    }
    scope.Commit();
  }
  std::vector<std::uint8_t> block(kStateBlock);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = std::uint8_t(i * 31 + 7);
  for (std::int64_t i = 0; i < stateMegabytes; ++i) {
    auto* preset = new Preset;
    preset->AttachChild(token, *project, nullptr);
    preset->SetKind(token, preset_kind::kPluginState);
    preset->SetData(token, block.data(), block.size());
  }
  return project;
}

double PlainWrite(const std::wstring& path, std::uint64_t bytes) {
  std::vector<std::uint8_t> buffer(5000, 0x5A);
  const auto start = std::chrono::steady_clock::now();
  FileHandle file(path);
  file.Create(0);
  for (std::uint64_t done = 0; done < bytes; done += buffer.size())
    file.Write(buffer.data(), std::uint32_t(std::min<std::uint64_t>(buffer.size(), bytes - done)));
  file.Flush();
  file.Close();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ReadWhole(const std::wstring& path, std::uint8_t* buffer, std::uint64_t bytes) {
  FileHandle file(path);
  file.Open(kFileReadOnly);
  file.Read(buffer, std::uint32_t(bytes));
  file.Close();
}

double PlainRead(const std::wstring& path, std::uint64_t bytes) {
  std::vector<std::uint8_t> buffer(bytes);
  const auto start = std::chrono::steady_clock::now();
  ReadWhole(path, buffer.data(), bytes);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double PlainReadIntoFreshBuffer(const std::wstring& path, std::uint64_t bytes) {
  const auto start = std::chrono::steady_clock::now();
  auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
  ReadWhole(path, buffer.get(), bytes);
  benchmark::DoNotOptimize(buffer.get());
  buffer.reset();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::wstring Wide(const std::filesystem::path& path) { return FromUtf8(path.string()); }

void BM_ProjectSave(benchmark::State& state) {
  BenchFolder folder("tarvik_project_bench");
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Project* project = MakeProject(token, state.range(0), state.range(1));
  const std::wstring path = Wide(folder.Path() / "big.tvk");
  const std::wstring plain = Wide(folder.Path() / "plain.bin");
  double projectTime = 0, plainTime = 0;
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (SaveProjectFile(token, *project, path) != kFileOk) state.SkipWithError("save failed");
    projectTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bytes = std::filesystem::file_size(folder.Path() / "big.tvk");
    plainTime += PlainWrite(plain, bytes);
  }
  state.counters["bytes"] = double(bytes);
  state.counters["ratio"] = plainTime / projectTime;
  project->Delete(token);
}

void BM_ProjectLoad(benchmark::State& state) {
  BenchFolder folder("tarvik_project_bench");
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Project* project = MakeProject(token, state.range(0), state.range(1));
  const std::wstring path = Wide(folder.Path() / "big.tvk");
  SaveProjectFile(token, *project, path);
  project->Delete(token);
  const std::uint64_t bytes = std::filesystem::file_size(folder.Path() / "big.tvk");
  double projectTime = 0, plainTime = 0, freshTime = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    DatabaseObject* root = nullptr;
    if (LoadProjectFile(token, path, nullptr, &root) != kFileOk) state.SkipWithError("load failed");
    projectTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (root != nullptr) root->Delete(token);
    plainTime += PlainRead(path, bytes);
    freshTime += PlainReadIntoFreshBuffer(path, bytes);
  }
  state.counters["bytes"] = double(bytes);
  state.counters["ratio"] = plainTime / projectTime;
  state.counters["fresh_ratio"] = freshTime / projectTime;
}

}  // namespace

BENCHMARK(BM_ProjectSave)->Args({100000, 20})->Args({1000000, 100})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProjectLoad)->Args({100000, 20})->Args({1000000, 100})->Unit(benchmark::kMillisecond)->Iterations(3);
