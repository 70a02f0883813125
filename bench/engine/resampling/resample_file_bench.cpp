// Resampling from a file to a file: 10 minutes of stereo 16-bit (argument
// 16) or 32-bit float (argument 32) WAVE from 44.1 to 48 kHz, loaded as a
// sound (its blocks bound to the file), converted at the quality of the
// file's own format and written as WAVE as the conversion goes
// (ResampleSoundToFile), against `sox IN OUT rate -v 48000` on the same file
// in the same run. "vs_sox" is sox's wall time over ours (goal: at least 1.5),
// "vs_sox_cpu" the same on processor time; besides the page faults of each
// side a run, "sample_MiB_peak" is the most sample memory the cache held.
// TARVIK_BENCH_RESAMPLE_SECONDS sets another length for a quick run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "bench/peer_timing.h"
#include "bench/storage/bench_files.h"
#include "core/project_lock.h"
#include "engine/resampling/resample_to_file.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "storage/soundfiles/standard_sound_formats.h"

namespace {

namespace fs = std::filesystem;

// The most memory the cache holds while it lives, sampled every 5 ms.
class CachePeakWatch {
 public:
  explicit CachePeakWatch(const SampleBlockCache& cache)
      : thread_([this, &cache] {
          while (!done_.load()) {
            peak_ = std::max(peak_.load(), cache.MemoryInUse());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
        }) {}
  ~CachePeakWatch() { Stop(); }
  std::uint64_t Stop() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
    return peak_;
  }

 private:
  std::atomic<bool> done_{false};
  std::atomic<std::uint64_t> peak_{0};
  std::thread thread_;
};

// Loads `in`, converts it to 48 kHz and saves it to `out`; false on a
// failure. `samplePeak` rises to the cache's peak of sample memory.
bool ResampleFile(const fs::path& in, const fs::path& out, std::uint64_t& samplePeak) {
  SampleBlockCache cache;
  cache.StartUp(L"", false);
  InstallStandardSoundFormats();
  ProjectLockGuard token{ProjectLockGuard::Mode::Exclusive};
  CachePeakWatch watch(cache);
  auto* source = new Sound(token);
  source->SetFilePath(token, in.wstring());
  bool ok = Succeeded(source->LoadFile(token));
  if (ok) ok = Succeeded(ResampleSoundToFile(token, *source, source->GetSampleFormat(), 48000, out.wstring()));
  source->Delete(token);
  samplePeak = std::max(samplePeak, watch.Stop());
  return ok;
}

void ResampleFileAgainstSox(benchmark::State& state) {
  const std::int64_t seconds = BenchSizeFromEnvironment("TARVIK_BENCH_RESAMPLE_SECONDS", 600, 1, 3600);
  BenchFolder folder("tarvik_resample_file_bench");
  const fs::path in = folder.Path() / "in.wav";
  const fs::path out = folder.Path() / "out.wav";
  const bool floats = state.range(0) == 32;
  const auto bytes = std::uint32_t(seconds * 44100 * (floats ? 8 : 4));
  if (!(floats ? WriteFloatWaveFile(in, 2, bytes) : WriteWaveFile(in, 2, bytes))) {
    state.SkipWithError("could not write the file");
    return;
  }
  const std::string sox = "sox -V0 '" + in.string() + "' '" + out.string() + "' rate -v 48000";
  PeerTiming ours, soxTime;
  std::uint64_t samplePeak = 0;
  for (auto _ : state) {
    TimePeerWriting(state, soxTime, sox, out);
    const double wall = TimeSide(ours, RUSAGE_SELF, [&] {
      if (!ResampleFile(in, out, samplePeak)) state.SkipWithError("our conversion failed");
    });
    state.SetIterationTime(wall);
    fs::remove(out);
  }
  ReportAgainstPeers(state, "realtime_multiple", double(state.iterations()) * double(seconds), ours,
                     {{"sox", soxTime}});
  state.counters["sample_MiB_peak"] = double(samplePeak) / 1048576.0;
}
BENCHMARK(ResampleFileAgainstSox)->Arg(16)->Arg(32)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
