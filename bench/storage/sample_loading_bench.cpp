// Residence changes of the sample-block cache: the latency of a cold
// EnsureLoaded (one 65,536-frame block not in memory) from a stereo 16-bit
// sound file, which fills both channels' blocks with one read, and from a
// spill file; each with the file's pages in the system's file cache (arg 0)
// or dropped from it first (arg 1). Then the time the spill passes take to
// work a 2x budget overshoot off (64 MiB of unsaved blocks written to spill
// files).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/storage/bench_files.h"
#include "core/project_lock.h"
#include "engine/kernels/sample_format.h"
#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"

namespace {

constexpr std::int32_t kBlocks = 64;  // per channel
constexpr std::int64_t kFrames = std::int64_t(kBlocks) * SampleBlock::kMaxFrames;
constexpr std::uint64_t kBlockBytes = std::uint64_t(SampleBlock::kMaxFrames) * 2;

// A cache over the folder with channels it frees before it goes.
struct CacheBench {
  explicit CacheBench(const BenchFolder& folder) {
    cache.SetCacheFolder(folder.Path().wstring());
    cache.SetMemoryLimit(1ull << 32);
  }
  ~CacheBench() {
    for (auto& channel : channels) {
      while (SampleBlock* b = channel->FirstBlock()) cache.FreeBlock(token, b);
    }
  }
  SoundChannel& AddChannel(std::int64_t frames) {
    channels.push_back(std::make_unique<SoundChannel>(0, std::int32_t(channels.size()), 16));
    channels.back()->ExtendTo(token, frames);
    return *channels.back();
  }
  std::vector<SampleBlock*> Blocks(std::size_t channel) const {
    std::vector<SampleBlock*> v;
    for (SampleBlock* b = channels[channel]->FirstBlock(); b != nullptr; b = channels[channel]->NextBlock(b)) v.push_back(b);
    return v;
  }
  // Times one EnsureLoaded of each block in turn, dropping every block of
  // the channels again afterwards (saved blocks release their memory only).
  // One load reads `channelsPerRead` blocks' worth of bytes.
  void MeasureLoads(benchmark::State& state, const std::filesystem::path& dropFolder, std::int32_t channelsPerRead) {
    const std::vector<SampleBlock*> blocks = Blocks(0);
    std::size_t next = 0;
    for (auto _ : state) {
      SampleBlock& block = *blocks[next++ % blocks.size()];
      if (state.range(0) != 0) {
        for (const auto& entry : std::filesystem::directory_iterator(dropFolder)) DropFromFileCache(entry.path());
      }
      SampleCacheLock hold(cache.Mutex());
      const auto start = std::chrono::steady_clock::now();
      const bool loaded = cache.EnsureLoaded(token, block);
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      if (!loaded) state.SkipWithError("the load failed");
      for (auto& channel : channels) {
        for (SampleBlock* b = channel->FirstBlock(); b != nullptr; b = channel->NextBlock(b)) {
          if (b->Residence() == BlockResidence::Resident) cache.SpillBlock(token, *b);
        }
      }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBlockBytes) * channelsPerRead);
  }

  SampleBlockCache cache;
  ProjectLockGuard token{ProjectLockGuard::Mode::Exclusive};
  std::vector<std::unique_ptr<SoundChannel>> channels;
};

void ColdLoadFromSoundFile(benchmark::State& state) {
  BenchFolder folder("tarvik_load_bench");
  const std::filesystem::path path = folder.Path() / "stereo.raw";
  WriteSampleFile(path, std::uint64_t(kFrames) * 4);
  CacheBench bench(folder);
  CacheFile* file = bench.cache.AddSoundFile(path.wstring(), 0, 2, 2, false, false);
  for (std::int32_t c = 0; c < 2; ++c) {
    SoundChannel& channel = bench.AddChannel(kFrames);
    for (SampleBlock* b = channel.FirstBlock(); b != nullptr; b = channel.NextBlock(b)) b->AttachToFile(bench.token, file, c);
  }
  bench.MeasureLoads(state, folder.Path(), 2);
}
BENCHMARK(ColdLoadFromSoundFile)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Fills every block of a channel with changing samples (unsaved).
void FillBlocks(CacheBench& bench, SoundChannel& channel) {
  SampleCacheLock hold(bench.cache.Mutex());
  std::uint32_t seed = 7;
  for (SampleBlock* b = channel.FirstBlock(); b != nullptr; b = channel.NextBlock(b)) {
    auto* s = static_cast<std::int16_t*>(b->BeginWrite(bench.token));
    for (std::int32_t i = 0; i < b->Frames(); ++i) s[i] = std::int16_t((seed = seed * 1664525u + 1013904223u) >> 16);
    b->EndAccess(bench.token, false);
  }
}

void ColdLoadFromSpillFile(benchmark::State& state) {
  BenchFolder folder("tarvik_spill_load_bench");
  CacheBench bench(folder);
  SoundChannel& channel = bench.AddChannel(kFrames);
  FillBlocks(bench, channel);
  {
    SampleCacheLock hold(bench.cache.Mutex());
    for (SampleBlock* b : bench.Blocks(0)) bench.cache.SpillBlock(bench.token, *b);
  }
  bench.MeasureLoads(state, folder.Path(), 1);
}
BENCHMARK(ColdLoadFromSpillFile)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 128 MiB of unsaved blocks under a 64 MiB limit: the spill passes write
// the least recently used half out.
void WorkOffOvershoot(benchmark::State& state) {
  constexpr std::uint64_t kLimit = 64ull << 20;
  constexpr std::int64_t kOvershootFrames = std::int64_t(2 * kLimit / kBlockBytes) * SampleBlock::kMaxFrames;
  BenchFolder folder("tarvik_overshoot_bench");
  double spilled = 0;
  std::int64_t passes = 0;
  for (auto _ : state) {
    CacheBench bench(folder);
    SoundChannel& channel = bench.AddChannel(kOvershootFrames);
    FillBlocks(bench, channel);
    bench.cache.SetMemoryLimit(kLimit);
    const std::uint64_t before = bench.cache.MemoryInUse();
    const auto start = std::chrono::steady_clock::now();
    while (bench.cache.SpillPass()) ++passes;
    ++passes;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    spilled += double(before - bench.cache.MemoryInUse());
  }
  state.counters["spilled_MiB"] = spilled / double(state.iterations()) / 1048576.0;
  state.counters["passes"] = double(passes) / double(state.iterations());
  state.SetBytesProcessed(std::int64_t(spilled));
}
BENCHMARK(WorkOffOvershoot)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
