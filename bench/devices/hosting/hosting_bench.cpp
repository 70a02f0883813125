// The cost of hosting: Fenwa (six bands) through HostedDevice::Process
// against its own process function on the same instance and buffers, and
// parameter changes through the module's queue and through the port.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "core/text/utf8.h"
#include "devices/hosting/device_port.h"
#include "devices/hosting/hosted_engine.h"
#include "devices/hosting/vst_host.h"
#include "devices/hosting/vst_module.h"
#include "devices/hosting/vst_plugin_instance.h"
#include "engine/messages/engine_message_pool.h"
#include "plugins/fenwa/eq_parameters.h"

namespace {

class BenchEngine : public HostedEngine {
 public:
  explicit BenchEngine(std::int32_t block) : block_(block) {}
  std::int32_t SampleRate() const noexcept override { return 48000; }
  std::int32_t BlockSize() const noexcept override { return block_; }
  std::int64_t BlockStartPosition() const noexcept override { return 0; }
  bool RendersOffline() const noexcept override { return false; }
  std::size_t CopyTempoMap(std::span<TempoMapEntry>) const noexcept override { return 0; }
  void FillTimeInfo(VstTimeInfo&, VstInt32, std::int32_t) noexcept override {}

 private:
  std::int32_t block_;
};

struct HostedFenwa {
  VstHost host{"Bench", "Bench"};
  BenchEngine engine;
  std::unique_ptr<VstPluginInstance> instance;
  std::vector<float> samples;
  AudioBlock block;

  explicit HostedFenwa(std::int32_t frames) : engine(frames), samples(std::size_t(2) * frames) {
    auto module = std::make_unique<VstModule>();
    if (!module->Load(host, FromUtf8(FENWA_MODULE), 0)) return;
    module->Open(48000.0, frames, 0, kLayoutStereo, kLayoutStereo);
    instance = std::make_unique<VstPluginInstance>(std::move(module), FromUtf8(FENWA_MODULE), 0, kFloat32);
    for (int b = 0; b < 6; ++b) {
      instance->SetParameter(5 * b + kEqEnable, 1.0f);
      instance->SetParameter(5 * b + kEqType, 2.0f / 15.0f);
      instance->SetParameter(5 * b + kEqGain, 0.3f + 0.08f * float(b));
    }
    instance->Configure(&engine, kFloat32, kLayoutStereo, kLayoutStereo);
    instance->SetProcessing(true);
    std::uint32_t state = 7;
    for (float& s : samples) {
      state = state * 1664525u + 1013904223u;
      s = float(std::int32_t(state >> 9) - (1 << 22)) / float(1 << 23);
    }
    block.frames = frames;
    block.data = samples.data();
    block.silent = 0;
    block.channels = 2;
    block.format = kFloat32;
    block.bytesPerSample = 4;
    block.channelStride = std::uint32_t(frames) * 4;
  }
};

void BM_HostedProcess(benchmark::State& state) {
  HostedFenwa fenwa(static_cast<std::int32_t>(state.range(0)));
  if (fenwa.instance == nullptr) {
    state.SkipWithError("Fenwa module did not load");
    return;
  }
  for (auto _ : state) {
    std::lock_guard<std::recursive_mutex> hold(fenwa.instance->BufferLock());
    fenwa.instance->Process(fenwa.block);
    benchmark::DoNotOptimize(fenwa.instance->OutputSamples());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DirectProcess(benchmark::State& state) {
  HostedFenwa fenwa(static_cast<std::int32_t>(state.range(0)));
  if (fenwa.instance == nullptr) {
    state.SkipWithError("Fenwa module did not load");
    return;
  }
  AEffect* effect = fenwa.instance->Module()->Effect();
  const auto frames = static_cast<VstInt32>(state.range(0));
  float* inputs[2] = {fenwa.samples.data(), fenwa.samples.data() + frames};
  auto** outputs = reinterpret_cast<float**>(fenwa.instance->OutputPointers());
  for (auto _ : state) {
    effect->processReplacing(effect, inputs, outputs, frames);
    benchmark::DoNotOptimize(outputs[0]);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Hosted and direct blocks in turn: each iteration times a run of hosted
// blocks and a run of direct ones (the order alternating, so that neither
// side always finds what the other left in the caches). The figures are
// medians over the iterations, so that a run the scheduler interrupted
// (the machine is shared) does not count: the overhead in percent.
void BM_HostingOverhead(benchmark::State& state) {
  HostedFenwa fenwa(static_cast<std::int32_t>(state.range(0)));
  if (fenwa.instance == nullptr) {
    state.SkipWithError("Fenwa module did not load");
    return;
  }
  using Clock = std::chrono::steady_clock;
  constexpr int kRun = 8;
  AEffect* effect = fenwa.instance->Module()->Effect();
  const auto frames = static_cast<VstInt32>(state.range(0));
  float* inputs[2] = {fenwa.samples.data(), fenwa.samples.data() + frames};
  auto** outputs = reinterpret_cast<float**>(fenwa.instance->OutputPointers());
  const auto hostedRun = [&] {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kRun; ++i) {
      std::lock_guard<std::recursive_mutex> hold(fenwa.instance->BufferLock());
      fenwa.instance->Process(fenwa.block);
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kRun;
  };
  const auto directRun = [&] {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kRun; ++i) effect->processReplacing(effect, inputs, outputs, frames);
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kRun;
  };
  std::vector<double> hosted, direct, ratios;
  hosted.reserve(1 << 20);
  direct.reserve(1 << 20);
  ratios.reserve(1 << 20);
  bool hostedFirst = true;
  for (auto _ : state) {
    double h = 0.0, d = 0.0;
    if (hostedFirst) {
      h = hostedRun();
      d = directRun();
    } else {
      d = directRun();
      h = hostedRun();
    }
    hostedFirst = !hostedFirst;
    benchmark::DoNotOptimize(outputs[0]);
    if (hosted.size() < hosted.capacity()) {
      hosted.push_back(h);
      direct.push_back(d);
      ratios.push_back(h / d);
    }
  }
  const auto median = [](std::vector<double>& values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  };
  state.counters["hosted_ns"] = median(hosted);
  state.counters["direct_ns"] = median(direct);
  state.counters["overhead_pct"] = 100.0 * (median(ratios) - 1.0);
}

// 256 parameter changes posted to the port per block (each for another
// parameter or time, so none replaces another), taken in time order and
// applied when the port prepares the next cycle.
void BM_PortParameterChanges(benchmark::State& state) {
  HostedFenwa fenwa(512);
  if (fenwa.instance == nullptr) {
    state.SkipWithError("Fenwa module did not load");
    return;
  }
  EngineMessagePool messages;
  DevicePort& port = *fenwa.instance->Port();
  CycleTransport transport;
  CycleStart cycle;
  cycle.frames = 512;
  cycle.transport = &transport;
  for (auto _ : state) {
    for (int i = 0; i < 256; ++i) {
      EngineMessage* m = messages.Allocate();
      m->kind = kMessageParameter;
      m->parameterIndex = i % kEqParameterCount;
      m->sampleTime = cycle.position + i;
      m->payload.value = double(i & 63) / 64.0;
      port.Post(m, &fenwa);
    }
    port.BeginCycle(cycle);
    cycle.cycleCounter = (cycle.cycleCounter + 1) | 1;
    cycle.position += 512;
  }
  state.SetItemsProcessed(state.iterations() * 256);
}

// 256 changes the plug-in reports per block, taken in order and applied.
void BM_ParameterChanges(benchmark::State& state) {
  HostedFenwa fenwa(512);
  if (fenwa.instance == nullptr) {
    state.SkipWithError("Fenwa module did not load");
    return;
  }
  VstModule& module = *fenwa.instance->Module();
  AEffect* effect = module.Effect();
  ParameterChange change;
  for (auto _ : state) {
    for (int i = 0; i < 256; ++i) module.PushParameterChange(i % 30, kParameterValueChange, float(i & 63) / 64.0f);
    while (fenwa.instance->PopParameterChange(change)) effect->setParameter(effect, change.index, change.value);
  }
  state.SetItemsProcessed(state.iterations() * 256);
}

BENCHMARK(BM_HostedProcess)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(BM_DirectProcess)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(BM_HostingOverhead)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(BM_ParameterChanges);
BENCHMARK(BM_PortParameterChanges);

}  // namespace
