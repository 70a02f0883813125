// The cache worker's overview reading of a whole sound file: one hour of
// 8-channel 16-bit audio at 44.1 kHz (2.5 GB, raw), every block lacking its
// overview, read in pieces on the worker's own handle until the worker has
// nothing left, the finished overview stored in an open waveform cache.
// Reported with the throughput of `cat FILE > /dev/null` on the same file in
// the same run and the process's resident memory, which must stay flat
// (blocks are released as soon as their overviews are made).
// TARVIK_BENCH_OVERVIEW_MINUTES sets another length.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bench/storage/bench_files.h"
#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "core/text/utf8.h"
#include "storage/databases/waveform_cache.h"
#include "samples/overview_subject.h"
#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"

namespace {

constexpr std::int32_t kChannels = 8;
constexpr std::int64_t kRate = 44100;

std::int64_t Frames() {
  const char* minutes = std::getenv("TARVIK_BENCH_OVERVIEW_MINUTES");
  const std::int64_t n = minutes != nullptr ? std::strtoll(minutes, nullptr, 10) : 60;
  return std::max<std::int64_t>(n, 1) * 60 * kRate;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The sound the worker reads the overview for.
class BenchSound : public RefTarget, public OverviewSubject {
 public:
  RefTarget& OverviewTarget() noexcept override { return *this; }
  std::span<SoundChannel* const> OverviewChannels() const noexcept override { return channels_; }
  void OverviewChanged() override {}
  void OverviewDataChanged(std::int64_t, std::int64_t) override {}
  void OverviewFileReadable(bool) override {}

  void Bind(const LockToken& token, SampleBlockCache& cache, CacheFile* file, std::int64_t frames) {
    for (std::int32_t c = 0; c < kChannels; ++c) {
      owned_.push_back(std::make_unique<SoundChannel>(0, c, 16));
      owned_.back()->ExtendTo(token, frames);
      for (SampleBlock* b = owned_.back()->FirstBlock(); b != nullptr; b = owned_.back()->NextBlock(b)) {
        b->AttachToFile(token, file, c);
      }
      channels_.push_back(owned_.back().get());
    }
    cache.RequestOverview(token, *file, *this);
  }
  void Free(const LockToken& token, SampleBlockCache& cache) {
    for (auto& channel : owned_) {
      while (SampleBlock* b = channel->FirstBlock()) cache.FreeBlock(token, b);
    }
    owned_.clear();
    channels_.clear();
  }

 private:
  std::vector<std::unique_ptr<SoundChannel>> owned_;
  std::vector<SoundChannel*> channels_;
};

void OverviewPass(benchmark::State& state) {
  BenchFolder folder("tarvik_overview_bench");
  const std::filesystem::path path = folder.Path() / "one_hour.raw";
  const std::int64_t frames = Frames();
  const std::uint64_t bytes = std::uint64_t(frames) * kChannels * 2;
  if (!WriteSampleFile(path, bytes)) {
    state.SkipWithError("could not write the file");
    return;
  }
  const std::string cat = "cat '" + path.string() + "' > /dev/null";

  SampleBlockCache cache;
  cache.SetCacheFolder(folder.Path().wstring());
  WaveformCache waveforms;
  if (!waveforms.Open(ToUtf8((folder.Path() / "waveforms.db").wstring()))) {
    state.SkipWithError("could not open the waveform cache");
    return;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  double catSeconds = 0, passSeconds = 0, residentStart = ResidentMiB(), residentEnd = 0;
  std::int64_t passes = 0;
  bool stored = true;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (std::system(cat.c_str()) != 0) state.SkipWithError("cat failed");
    catSeconds += Seconds(start);

    CacheFile* file = cache.AddSoundFile(path.wstring(), 0, kChannels, 2, false, false);
    BenchSound sound;
    sound.Bind(token, cache, file, frames);
    start = std::chrono::steady_clock::now();
    do {
      ++passes;
    } while (cache.Work() != SampleBlockCache::kIdleWaitMs);
    const double seconds = Seconds(start);
    passSeconds += seconds;
    state.SetIterationTime(seconds);
    residentEnd = std::max(residentEnd, ResidentMiB());
    FileHandle check(path.wstring());
    stored = stored && Succeeded(check.Open(kFileReadOnly)) &&
             waveforms.Load(token, check, kChannels).overview.has_value();
    sound.Free(token, cache);
  }
  if (!stored) state.SkipWithError("the overview was not stored");
  const double mib = double(state.iterations()) * double(bytes) / 1048576.0;
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
  state.counters["MiB_per_s"] = mib / passSeconds;
  state.counters["cat_MiB_per_s"] = mib / catSeconds;
  state.counters["vs_cat"] = passSeconds > 0 ? catSeconds / passSeconds : 0;
  state.counters["worker_passes"] = double(passes) / double(state.iterations());
  state.counters["resident_MiB_start"] = residentStart;
  state.counters["resident_MiB_end"] = residentEnd;
}
BENCHMARK(OverviewPass)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
