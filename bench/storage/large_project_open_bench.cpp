// Opening a large project the way the program does: a project of 1,000
// tracks, each playing a sound file of its own (stereo 16-bit, 5 s), read
// with the sample-block cache's worker running and a waveform cache open.
//
// FirstOpen starts from an empty waveform cache: the load, then the wait
// until every block of every sound has its overview (the worker reads each
// file once and stores its overview). SecondOpen opens the same project
// again with the overviews stored: the load alone, which then finds every
// overview in the cache.
//
// Counters: load_s and overviews_s (from the start of the load), files per
// second of the overview pass, and the longest wait a reader of the cache
// lock met meanwhile (a thread that takes it every millisecond, as the
// GUI thread's painting of waveforms does): lock_wait_max_ms.
// TARVIK_BENCH_OPEN_TRACKS and TARVIK_BENCH_OPEN_SECONDS set other sizes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/storage/bench_files.h"
#include "bench/storage/plain_file_io.h"
#include "core/project_lock.h"
#include "core/text/utf8.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"
#include "storage/databases/waveform_cache.h"
#include "storage/projectfile/project_save.h"
#include "storage/soundfiles/standard_sound_formats.h"

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t Setting(const char* name, std::int64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr ? std::max<std::int64_t>(std::strtoll(text, nullptr, 10), 1) : fallback;
}

std::int64_t Tracks() { return Setting("TARVIK_BENCH_OPEN_TRACKS", 1000); }
std::int64_t SoundSeconds() { return Setting("TARVIK_BENCH_OPEN_SECONDS", 5); }

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The project file and its sound files, written once for the whole run.
struct LargeProject {
  LargeProject() : folder("tarvik_large_open_bench") {
    InstallStandardSoundFormats();
    const std::uint32_t bytes = std::uint32_t(SoundSeconds() * 44100 * 4);
    SampleBlockCache cache;
    cache.StartUp(folder.Path().wstring(), false);
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* project = new Project;
    auto* arrangement = new Arrangement(token);
    arrangement->AttachChild(token, *project, nullptr);
    arrangement->SetTickBased(token, false);
    for (std::int64_t i = 0; i < Tracks(); ++i) {
      const std::filesystem::path wave = folder.Path() / ("track_" + std::to_string(i) + ".wav");
      if (!WriteWaveFile(wave, 2, bytes)) return;
      auto* sound = new Sound(token);
      sound->SetFilePath(token, WidePath(wave));
      if (!Succeeded(sound->LoadFile(token))) return;
      sound->AttachChild(token, *project, nullptr);
      auto* track = new Track(token);
      track->SetName(token, L"Track " + std::to_wstring(i));
      arrangement->AddTrack(token, track, nullptr);
      auto* event = CreateEventOf<SoundEvent>();
      event->InitFromSampleLength(0, sound->GetLength(), sound, track);
      EventEditScope scope(token, *arrangement);
      scope.Begin();
      scope.Insert(event, nullptr);
      scope.Commit();
    }
    path = WidePath(folder.Path() / "large.tvk");
    written = SaveProjectFile(token, *project, path) == kFileOk;
    project->Delete(token);
  }

  BenchFolder folder;
  std::wstring path;
  bool written = false;
};

LargeProject& TheProject() {
  static LargeProject project;
  return project;
}

// Whether every block of every sound under the root has its overview.
bool AllOverviewsMade(DatabaseObject& root, SampleBlockCache& cache) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  SampleCacheLock hold(cache.Mutex());
  for (DatabaseObject* o = root.FindFirst(ObjectType::Sound); o != nullptr; o = DatabaseObject::FindNext(&root, o)) {
    const auto& sound = static_cast<const Sound&>(*o);
    for (std::int32_t c = 0; c < sound.GetChannelCount(); ++c) {
      const SoundChannel& channel = *sound.GetChannel(c);
      for (const SampleBlock* b = channel.FirstBlock(); b != nullptr; b = channel.NextBlock(b)) {
        if (!b->IsOverviewValid()) return false;
      }
    }
  }
  return true;
}

// A thread that takes the cache lock every millisecond, as painting does,
// and keeps the longest wait it met.
class LockReader {
 public:
  explicit LockReader(SampleBlockCache& cache)
      : thread_([this, &cache] {
          while (!stop_.load()) {
            const Clock::time_point start = Clock::now();
            {
              SampleCacheLock hold(cache.Mutex());
            }
            longest_ = std::max(longest_, Seconds(start));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }) {}
  double StopAndLongestMs() {
    stop_.store(true);
    thread_.join();
    return longest_ * 1000;
  }

 private:
  std::atomic<bool> stop_{false};
  double longest_ = 0;
  std::thread thread_;
};

// One open with the worker running; the root of what was read, or null.
// `waitForOverviews` waits until the worker has made every overview.
DatabaseObject* Open(benchmark::State& state, SampleBlockCache& cache, bool waitForOverviews) {
  DatabaseObject* root = nullptr;
  LockReader reader(cache);
  const Clock::time_point start = Clock::now();
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    if (LoadProjectFile(token, TheProject().path, nullptr, &root) != kFileOk) state.SkipWithError("load failed");
  }
  const double load = Seconds(start);
  double overviews = load;
  if (root != nullptr && waitForOverviews) {
    while (!AllOverviewsMade(*root, cache) && Seconds(start) < 600) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    overviews = Seconds(start);
  }
  state.SetIterationTime(overviews);
  state.counters["load_s"] = load;
  state.counters["overviews_s"] = overviews;
  state.counters["files_per_s"] = double(Tracks()) / std::max(overviews - load, 1e-9);
  state.counters["lock_wait_max_ms"] = reader.StopAndLongestMs();
  return root;
}

void Close(DatabaseObject* root) {
  if (root == nullptr) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  root->Delete(token);
}

void FirstOpen(benchmark::State& state) {
  if (!TheProject().written) {
    state.SkipWithError("could not write the project");
    return;
  }
  const std::filesystem::path database = TheProject().folder.Path() / "waveforms.db";
  for (auto _ : state) {
    std::filesystem::remove(database);
    SampleBlockCache cache;
    cache.StartUp(TheProject().folder.Path().wstring());
    WaveformCache waveforms;
    if (!waveforms.Open(ToUtf8(database.wstring()))) state.SkipWithError("could not open the waveform cache");
    Close(Open(state, cache, true));
  }
}
BENCHMARK(FirstOpen)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void SecondOpen(benchmark::State& state) {
  if (!TheProject().written) {
    state.SkipWithError("could not write the project");
    return;
  }
  const std::filesystem::path database = TheProject().folder.Path() / "waveforms.db";
  if (!std::filesystem::exists(database)) {
    // The overviews a first open stores.
    SampleBlockCache cache;
    cache.StartUp(TheProject().folder.Path().wstring());
    WaveformCache waveforms;
    if (waveforms.Open(ToUtf8(database.wstring()))) Close(Open(state, cache, true));
  }
  for (auto _ : state) {
    SampleBlockCache cache;
    cache.StartUp(TheProject().folder.Path().wstring());
    WaveformCache waveforms;
    if (!waveforms.Open(ToUtf8(database.wstring()))) state.SkipWithError("could not open the waveform cache");
    DatabaseObject* root = Open(state, cache, false);
    if (root != nullptr && !AllOverviewsMade(*root, cache)) state.SkipWithError("the stored overviews were not used");
    Close(root);
  }
}
BENCHMARK(SecondOpen)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
