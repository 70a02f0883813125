// The MME output thread's own share of each device buffer: the time from the
// driver's signal until the cycle callback starts, plus the time from the
// callback's end until the buffer is queued again, as a percentage of the
// buffer's period at 48 kHz (goal: under 1 %). The WriteOutput conversion,
// which the engine calls inside the cycle, is measured on its own.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "devices/audio/mme_output_device.h"
#include "engine/streams/audio_block.h"
#include "tests/devices/audio/fake_wave_driver.h"
#include "tests/devices/audio/planar_block.h"

namespace {

std::int64_t NowNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

using Stereo = tarvik_test::PlanarFloatBlock;

// A stereo output device on a fake driver with buffers of `frames`.
struct StereoOutput {
  explicit StereoOutput(std::int32_t frames) : stereo(frames, 2, 0.25f) {
    driver.outputs = {tarvik_test::FakeWaveDriver::Device{L"Out", 2, false, nullptr}};
    device.availableOutputs = 2;
    device.SetBufferSize(frames);
    device.SelectChannels(ChannelMask{}, ChannelMask::FirstChannels(2));
  }
  tarvik_test::FakeWaveDriver driver;
  MmeOutputDevice device{driver, 0, L"Out [Output]", L"Out"};
  Stereo stereo;
};

struct TimedCycle {
  MmeOutputDevice* device = nullptr;
  Stereo* stereo = nullptr;
  std::atomic<std::int64_t> entered{0};
  std::atomic<std::int64_t> left{0};
  std::atomic<int> cycles{0};

  static void Process(void* user, std::int32_t) noexcept {
    auto* self = static_cast<TimedCycle*>(user);
    self->entered.store(NowNanos(), std::memory_order_release);
    self->device->WriteOutput(self->stereo->block);
    self->left.store(NowNanos(), std::memory_order_release);
    self->cycles.fetch_add(1, std::memory_order_acq_rel);
  }
};

void BM_OutputThreadOverhead(benchmark::State& state) {
  const std::int32_t frames = std::int32_t(state.range(0));
  StereoOutput output(frames);
  auto& driver = output.driver;
  auto& device = output.device;
  auto& stereo = output.stereo;
  TimedCycle timed;
  timed.device = &device;
  timed.stereo = &stereo;
  AudioCycle cycle;
  cycle.sampleRate = 48000.0;
  cycle.process = &TimedCycle::Process;
  cycle.user = &timed;
  if (!device.Open(cycle) || !device.Start()) {
    state.SkipWithError("the device did not open");
    return;
  }
  // Past the two silent buffers of the start.
  for (int i = 0; i < 2; ++i) {
    const std::int64_t before = driver.QueuedTotal();
    driver.FinishNext();
    while (driver.QueuedTotal() == before) std::this_thread::yield();
  }
  double overhead = 0.0;
  std::int64_t measured = 0;
  for (auto _ : state) {
    const int before = timed.cycles.load();
    const std::int64_t queuedBefore = driver.QueuedTotal();
    driver.FinishNext();
    while (timed.cycles.load(std::memory_order_acquire) == before || driver.QueuedTotal() == queuedBefore)
      std::this_thread::yield();
    const std::int64_t wake = timed.entered.load() - driver.lastFinishNanos.load();
    const std::int64_t handOver = driver.lastQueueNanos.load() - timed.left.load();
    overhead += double(wake + handOver);
    ++measured;
  }
  device.Close();
  const double periodNanos = 1e9 * frames / 48000.0;
  state.counters["overhead_us"] = overhead / double(measured) / 1000.0;
  state.counters["share_percent"] = 100.0 * overhead / double(measured) / periodNanos;
}
BENCHMARK(BM_OutputThreadOverhead)->Arg(256)->Arg(2048)->UseRealTime();

void BM_WriteOutputConversion(benchmark::State& state) {
  const std::int32_t frames = std::int32_t(state.range(0));
  StereoOutput output(frames);
  auto& driver = output.driver;
  auto& device = output.device;
  auto& stereo = output.stereo;
  if (!device.Open(AudioCycle{48000.0})) {
    state.SkipWithError("the device did not open");
    return;
  }
  for (auto _ : state) {
    device.WriteOutput(stereo.block);
    benchmark::ClobberMemory();
  }
  device.Close();
  // seconds per iteration over a hundredth of the period
  state.counters["share_percent"] = benchmark::Counter(
      frames / 48000.0 / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WriteOutputConversion)->Arg(256)->Arg(2048);

}  // namespace
