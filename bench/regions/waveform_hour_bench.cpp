// The waveform painter on one hour of 48 kHz stereo (8-bit samples, to keep
// the bench's memory near 350 MB) at a width of 4000 columns: the full
// recompute at 100,000 frames per column from the blocks' overviews (goal
// 50 ms), the recompute after one block was written (goal 1 ms), and the
// sample path at 512 frames per column, which takes the sample cache's
// critical section for one column at a time (the longest wait of another
// thread is reported; goal 1 ms). The peak path takes no cache lock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

#include "core/project_lock.h"
#include "model/devices/channel_layout.h"
#include "model/sounds/sound.h"
#include "gui/waveform/waveform_painter.h"
#include "samples/sample_block.h"
#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"
#include "bench/regions/hour_of_stereo.h"

namespace {

using hour_bench::Hour;
using hour_bench::HourOfStereo;
using hour_bench::kFrames;
constexpr int kWidth = 4000;
constexpr std::int64_t kFramesPerColumn = 100000;

void BM_FullRecomputeOfAnHour(benchmark::State& state) {
  HourOfStereo& hour = Hour();
  std::int64_t first = 0;
  WaveformPainter painters[2];
  for (auto _ : state) {
    // A new mapping each time: every column is computed again.
    first = first == 0 ? 1 : 0;
    for (WaveformPainter& p : painters) p.SetStandalone(first, kWidth * kFramesPerColumn, {0, 0, kWidth, 100});
    hour.Compute(painters);
  }
  state.counters["columns"] = painters[0].ComputedColumns() + painters[1].ComputedColumns();
}
BENCHMARK(BM_FullRecomputeOfAnHour)->Unit(benchmark::kMillisecond);

void BM_RecomputeAfterOneBlock(benchmark::State& state) {
  HourOfStereo& hour = Hour();
  WaveformPainter painters[2];
  for (WaveformPainter& p : painters) p.SetStandalone(0, kWidth * kFramesPerColumn, {0, 0, kWidth, 100});
  hour.Compute(painters);
  SampleBlock* block = hour.sound->GetChannel(0)->FirstBlock();
  for (int i = 0; i < 1000 && block != nullptr; ++i) block = hour.sound->GetChannel(0)->NextBlock(block);
  std::int8_t value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      std::lock_guard<PriorityRecursiveMutex> hold(hour.cache.Mutex());
      auto* s = static_cast<std::int8_t*>(block->BeginWrite(token));
      s[100] = value = std::int8_t(value == 100 ? 101 : 100);
      block->EndAccess(token, false);
      block->ComputeOverview(token);
    }
    state.ResumeTiming();
    hour.Compute(painters);
  }
  state.counters["columns"] = painters[0].ComputedColumns() + painters[1].ComputedColumns();
}
BENCHMARK(BM_RecomputeAfterOneBlock)->Unit(benchmark::kMicrosecond);

// At 512 frames per column one channel's 4000 columns read two million
// samples. Meanwhile another thread takes the cache's lock ahead of the
// others, as the cache's worker does, and releases it, again and again: its
// longest wait is the longest hold of the painter and the time the
// scheduler takes to wake it (which the same thread alone shows).
void BM_LongestCacheHoldOfTheSamplePath(benchmark::State& state) {
  HourOfStereo& hour = Hour();
  WaveformPainter painter;
  std::int64_t first = 0;
  std::atomic<bool> stop{false};
  std::atomic<double> longest{0};
  // The same thread alone first: what the scheduler alone keeps it waiting.
  const auto rivalRound = [&] {
    while (!stop.load(std::memory_order_relaxed)) {
      const auto start = std::chrono::steady_clock::now();
      hour.cache.Mutex().LockAhead();
      hour.cache.Mutex().unlock();
      const double waited = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      if (waited > longest.load(std::memory_order_relaxed)) longest.store(waited, std::memory_order_relaxed);
      std::this_thread::yield();
    }
  };
  std::thread idle(rivalRound);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  stop = true;
  idle.join();
  state.counters["longest_wait_alone_us"] = longest.load();
  stop = false;
  longest = 0;
  std::thread rival(rivalRound);
  for (auto _ : state) {
    first = (first + kWidth * WaveformPainter::kSampleReadLimit) % (kFrames / 2);
    painter.SetStandalone(first, kWidth * WaveformPainter::kSampleReadLimit, {0, 0, kWidth, 100});
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    painter.Update(token, *hour.sound, 0, nullptr);
  }
  stop = true;
  rival.join();
  state.counters["longest_hold_us"] = longest.load();
}
BENCHMARK(BM_LongestCacheHoldOfTheSamplePath)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
