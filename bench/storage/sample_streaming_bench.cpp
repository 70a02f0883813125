// Streaming a 1 GiB 8-channel 16-bit raw sound file through read cursors
// (to float32, every channel at each position, blocks dropped after use)
// with the cache limit at 64 MiB, as a fraction of the throughput of
// `cat FILE > /dev/null` on the same file in the same run (goal: 0.5 or
// more; also on processor time, which a loaded machine distorts less), with
// the resident memory of the process while it streams (goal:
// flat). StreamingRead loads every block position on demand in the reading
// thread; StreamingReadWithPreloads queues the positions ahead of the
// cursors to the cache's worker, as the playback engine does, so that
// reading the file and consuming it overlap (its processor time counts the
// worker's too). TARVIK_BENCH_STREAM_MIB sets another file size.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/storage/bench_files.h"
#include "core/project_lock.h"
#include "engine/kernels/sample_format.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"
#include "samples/sound_channel.h"

namespace {

constexpr std::int32_t kChannels = 8;
constexpr std::int32_t kPiece = 16384;  // frames per cursor read
constexpr std::uint64_t kLimit = 64ull << 20;
// Block positions queued ahead of the cursors when preloading.
constexpr std::int32_t kPreloadAhead = 4;

std::uint64_t FileBytes() {
  const char* mib = std::getenv("TARVIK_BENCH_STREAM_MIB");
  const std::uint64_t n = mib != nullptr ? std::strtoull(mib, nullptr, 10) : 1024;
  return std::max<std::uint64_t>(n, 1) << 20;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Processor seconds of this process (every thread), and of the finished
// child processes.
double ProcessCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
double ChildrenCpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_CHILDREN, &u);
  const auto seconds = [](const timeval& v) { return double(v.tv_sec) + double(v.tv_usec) * 1e-6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

void Stream(benchmark::State& state, bool preload) {
  BenchFolder folder("tarvik_stream_bench");
  const std::filesystem::path path = folder.Path() / "eight_channels.raw";
  const std::uint64_t bytes = FileBytes();
  if (!WriteSampleFile(path, bytes)) {
    state.SkipWithError("could not write the file");
    return;
  }
  const std::int64_t frames = std::int64_t(bytes / (2 * kChannels));
  const std::string cat = "cat '" + path.string() + "' > /dev/null";

  SampleBlockCache cache;
  cache.SetCacheFolder(folder.Path().wstring());
  cache.SetMemoryLimit(kLimit);
  cache.SetMaxMemMB(std::int32_t(kLimit >> 20));  // what the worker's budget keeps
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  CacheFile* file = cache.AddSoundFile(path.wstring(), 0, kChannels, 2, false, false);
  std::vector<std::unique_ptr<SoundChannel>> channels;
  for (std::int32_t c = 0; c < kChannels; ++c) {
    channels.push_back(std::make_unique<SoundChannel>(0, c, 16));
    channels.back()->ExtendTo(token, frames);
    for (SampleBlock* b = channels.back()->FirstBlock(); b != nullptr; b = channels.back()->NextBlock(b)) {
      b->AttachToFile(token, file, c);
    }
  }
  // Read under a shared hold, as the engine does: the worker takes the
  // project lock shared too.
  token.Release();
  token.AcquireShared();
  if (preload) cache.Start();
  std::vector<float> out(kPiece);
  double catSeconds = 0, readSeconds = 0, catCpu = 0, readCpu = 0, residentStart = ResidentMiB(), residentPeak = 0, cachePeak = 0;
  for (auto _ : state) {
    const double childrenBefore = ChildrenCpuSeconds();
    auto start = std::chrono::steady_clock::now();
    if (std::system(cat.c_str()) != 0) state.SkipWithError("cat failed");
    catSeconds += Seconds(start);
    catCpu += ChildrenCpuSeconds() - childrenBefore;

    std::vector<SampleReadCursor> cursors(kChannels);
    for (std::int32_t c = 0; c < kChannels; ++c) cursors[std::size_t(c)].Reset(channels[std::size_t(c)].get(), true);
    // One block per position: its read fills every channel's block there.
    SampleBlock* ahead = channels[0]->FirstBlock();
    const double cpuBefore = ProcessCpuSeconds();
    start = std::chrono::steady_clock::now();
    for (std::int64_t at = 0; at < frames; at += kPiece) {
      const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(kPiece, frames - at));
      SampleCacheLock hold(cache.Mutex());
      if (preload && at % SampleBlock::kMaxFrames == 0) {
        // The positions after the one being read: that one the cursors
        // need at once.
        for (; ahead != nullptr && ahead->Start() <= at + std::int64_t(kPreloadAhead) * SampleBlock::kMaxFrames;
             ahead = channels[0]->NextBlock(ahead)) {
          if (ahead->Start() > at) cache.QueuePreload(*ahead);
        }
        cache.Wake();
      }
      for (SampleReadCursor& cursor : cursors) {
        if (cursor.Read(token, SampleTransfer{n, out.data(), kFloat32, 1}) != n) state.SkipWithError("short read");
      }
      benchmark::DoNotOptimize(out.data());
      if ((at / kPiece) % 64 == 0) {
        residentPeak = std::max(residentPeak, ResidentMiB());
        cachePeak = std::max(cachePeak, double(cache.MemoryInUse()) / 1048576.0);
      }
    }
    const double seconds = Seconds(start);
    readCpu += ProcessCpuSeconds() - cpuBefore;
    readSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
  state.counters["vs_cat"] = readSeconds > 0 ? catSeconds / readSeconds : 0;
  // The same on processor time, which a loaded machine distorts less.
  state.counters["vs_cat_cpu"] = readCpu > 0 ? catCpu / readCpu : 0;
  state.counters["MiB_per_s"] = double(state.iterations()) * double(bytes) / 1048576.0 / readSeconds;
  state.counters["cat_MiB_per_s"] = double(state.iterations()) * double(bytes) / 1048576.0 / catSeconds;
  state.counters["resident_MiB_start"] = residentStart;
  state.counters["resident_MiB_peak"] = residentPeak;
  state.counters["cache_MiB_peak"] = cachePeak;
  cache.Stop();
  token.Release();
  token.AcquireExclusive();
  for (auto& channel : channels) {
    while (SampleBlock* b = channel->FirstBlock()) cache.FreeBlock(token, b);
  }
}

void StreamingRead(benchmark::State& state) { Stream(state, false); }
void StreamingReadWithPreloads(benchmark::State& state) { Stream(state, true); }
BENCHMARK(StreamingRead)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StreamingReadWithPreloads)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
