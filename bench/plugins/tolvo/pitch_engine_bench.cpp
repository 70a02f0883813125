#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "plugins/tolvo/dsp/pitch_engine.h"

// ns per stereo frame of the whole pitch effect, realtime and offline splice
// search, at two sample rates and four ratios. The real-time factor is
// 1e9 / (ns per frame x sample rate).
namespace {

constexpr int kBlock = 512;

template <typename T>
void BM_PitchEngine(benchmark::State& state) {
  const double sampleRate = static_cast<double>(state.range(0));
  const double ratio = static_cast<double>(state.range(1)) / 100.0;
  const bool offline = state.range(2) != 0;
  const float pitch = static_cast<float>((std::log2(ratio) + 1.0) / 2.0);
  PitchEngine<T> engine;
  engine.Init(2, {pitch, 1.0f}, offline, kBlock, sampleRate);
  engine.SetParameters({pitch, 1.0f});

  // A few seconds of a rich signal so the splice search sees real material.
  const int length = static_cast<int>(sampleRate) * 2;
  std::vector<T> left(static_cast<size_t>(length)), right(static_cast<size_t>(length));
  uint32_t noise = 12345;
  for (int i = 0; i < length; ++i) {
    noise = noise * 1664525u + 1013904223u;
    const double t = i / sampleRate;
    const double tone = 0.3 * std::sin(2 * 3.14159265 * 220 * t) + 0.2 * std::sin(2 * 3.14159265 * 1375 * t);
    left[static_cast<size_t>(i)] = static_cast<T>(tone + 0.05 * ((noise >> 8) / 8388608.0 - 1.0));
    right[static_cast<size_t>(i)] = static_cast<T>(tone * 0.8);
  }
  std::vector<T> outLeft(kBlock), outRight(kBlock);
  T* outputs[2] = {outLeft.data(), outRight.data()};
  int position = 0;
  for (auto _ : state) {
    const T* inputs[2] = {left.data() + position, right.data() + position};
    engine.Process(inputs, outputs, kBlock);
    benchmark::DoNotOptimize(outLeft.data());
    position += kBlock;
    if (position + kBlock > length) position = 0;
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
  // Seconds per (frames x 1e-9), that is nanoseconds per frame.
  state.counters["ns_per_frame"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kBlock * 1e-9,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Arguments(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"rate", "ratio%", "offline"});
  for (int64_t rate : {44100, 96000})
    for (int64_t ratio : {50, 94, 106, 200})
      for (int64_t offline : {0, 1}) benchmark->Args({rate, ratio, offline});
}

}  // namespace

BENCHMARK_TEMPLATE(BM_PitchEngine, float)->Apply(Arguments);
BENCHMARK_TEMPLATE(BM_PitchEngine, double)->Apply(Arguments);
