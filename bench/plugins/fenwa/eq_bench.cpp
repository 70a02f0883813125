/*
 * Times the equaliser through the plug-in test host, once for its audio path and once for its
 * response curve. Both benchmarks get a started plug-in from the same helper, which sets the band
 * parameters before the start. The audio benchmark pushes one block of fixed noise through it
 * again and again in either sample type, while the curve benchmark reaches past the host to the
 * effect object and calls it directly.
 */
#include <benchmark/benchmark.h>

#include "plugins/base/effect_entry.h"
#include "plugins/fenwa/eq_effect.h"
#include "tests/plugins/host/lib/hosted_plugin.h"

#include <cmath>
#include <random>
#include <vector>

namespace {

// An equaliser with `bands` enabled parametric bands, started at the rate.
std::unique_ptr<HostedPlugin> Equaliser(int bands, float rate, int block, bool doublePrecision) {
  auto eq = HostedPlugin::Create(&StartEffect<EqEffect>);
  for (int b = 0; b < bands; ++b) {
    // Each band owns five consecutive parameters, so band 2 starts at index 10. The gains rise by
    // 0.08 a band, from 0.30 to 0.70 over six bands.
    eq->SetParameter(5 * b + kEqEnable, 1.0f);
    eq->SetParameter(5 * b + kEqType, 2.0f / 15.0f);
    eq->SetParameter(5 * b + kEqGain, 0.3f + 0.08f * b);
  }
  eq->Start(rate, block, doublePrecision);
  return eq;
}

// Arguments: enabled bands, block size, sample rate.
template <class T>
void BM_Process(benchmark::State& state) {
  const int bands = static_cast<int>(state.range(0));
  const int block = static_cast<int>(state.range(1));
  const float rate = static_cast<float>(state.range(2));
  auto eq = Equaliser(bands, rate, block, sizeof(T) == sizeof(double));
  std::mt19937 random(1);
  std::uniform_real_distribution<T> noise(-0.5, 0.5);
  std::vector<T> l(block), r(block);
  for (int i = 0; i < block; ++i) l[i] = noise(random), r[i] = noise(random);
  std::vector<T> ol(block), orr(block);
  T* in[] = {l.data(), r.data()};
  T* out[] = {ol.data(), orr.data()};
  for (auto _ : state) {
    eq->Process(in, out, block);
    benchmark::DoNotOptimize(ol.data());
    benchmark::ClobberMemory();
  }
  // Rate and invert together give seconds per frame; the console's n suffix makes that
  // nanoseconds.
  state.counters["ns_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * block,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Six bands on 1,024 stereo frames count as 12,288 band-samples an iteration.
  state.counters["ns_per_band_sample"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * block * 2 * bands,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Arguments(benchmark::internal::Benchmark* b) {
  for (int bands : {1, 6})
    for (int block : {64, 1024})
      for (int rate : {44100, 96000}) b->Args({bands, block, rate});
  // The names follow the order in which BM_Process reads its ranges.
  b->ArgNames({"bands", "block", "rate"});
}

BENCHMARK_TEMPLATE(BM_Process, float)->Apply(Arguments);
BENCHMARK_TEMPLATE(BM_Process, double)->Apply(Arguments);

// One computation of the response curve (no grid rebuild), by point count.
void BM_ComputeResponse(benchmark::State& state) {
  auto eq = Equaliser(6, 48000, 512, false);
  // The argument is never passed to the effect: it only picks the Q meant to lead to that many
  // points, and the count reached is reported as `points`.
  const float q = state.range(0) == 512 ? 0.1f : state.range(0) == 256 ? 0.5f : 0.9f;
  for (int b = 0; b < 6; ++b) eq->SetParameter(5 * b + kEqQ, q);
  auto* effect = static_cast<EqEffect*>(eq->Effect()->object);
  // The first call after the Q change is left untimed, so that a grid rebuild falls outside the
  // loop.
  effect->ComputeResponse(true);
  for (auto _ : state) effect->ComputeResponse(true);
  state.counters["points"] = static_cast<double>(effect->ResponseCurve().pointCount.load());
}
BENCHMARK(BM_ComputeResponse)->Arg(128)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace
