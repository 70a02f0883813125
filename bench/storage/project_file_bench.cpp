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

#include <cstdio>
#include <string>
#include <vector>

#include "bench/actions/filled_sequence.h"
#include "bench/storage/bench_files.h"
#include "bench/storage/plain_file_io.h"
#include "core/project_lock.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/preset.h"
#include "model/events/event.h"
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
  Sequence* sequence = FilledSequence(token, events, [](std::int64_t i) {
    auto* note = CreateEventOf<NoteEvent>();
    note->position = i * 7;
    note->note = std::uint8_t(i % 128);
    note->velocity = 100;
    note->length = 5;
    return note;
  });
  sequence->AttachChild(token, *project, nullptr);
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

void BM_ProjectSave(benchmark::State& state) {
  BenchFolder folder("tarvik_project_bench");
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Project* project = MakeProject(token, state.range(0), state.range(1));
  const std::wstring path = WidePath(folder.Path() / "big.tvk");
  const std::wstring plain = WidePath(folder.Path() / "plain.bin");
  CompareWithPlainCalls(
      state, folder.Path() / "big.tvk",
      [&] {
        if (SaveProjectFile(token, *project, path) != kFileOk) state.SkipWithError("save failed");
      },
      [] {}, [&](std::uint64_t bytes) { return PlainWrite(plain, bytes); });
  project->Delete(token);
}

void BM_ProjectLoad(benchmark::State& state) {
  BenchFolder folder("tarvik_project_bench");
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Project* project = MakeProject(token, state.range(0), state.range(1));
  const std::wstring path = WidePath(folder.Path() / "big.tvk");
  SaveProjectFile(token, *project, path);
  project->Delete(token);
  DatabaseObject* root = nullptr;
  // Also against a plain read into memory allocated inside the clock, as a
  // load must give its events and plug-in states memory of their own.
  double freshTime = 0;
  const double loadTime = CompareWithPlainCalls(
      state, folder.Path() / "big.tvk",
      [&] {
        if (LoadProjectFile(token, path, nullptr, &root) != kFileOk) state.SkipWithError("load failed");
      },
      [&] {
        if (root != nullptr) root->Delete(token);
        root = nullptr;
      },
      [&](std::uint64_t bytes) {
        const double plain = PlainRead(path, bytes);
        freshTime += PlainReadIntoFreshBuffer(path, bytes);
        return plain;
      });
  if (loadTime > 0) state.counters["fresh_ratio"] = freshTime / loadTime;
}

}  // namespace

BENCHMARK(BM_ProjectSave)->Args({100000, 20})->Args({1000000, 100})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProjectLoad)->Args({100000, 20})->Args({1000000, 100})->Unit(benchmark::kMillisecond)->Iterations(3);
