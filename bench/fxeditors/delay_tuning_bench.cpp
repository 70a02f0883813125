// A tuning pad press at full strength (20 passes): the GUI thread waits for
// it, so it should stay within 100 ms.
#include <benchmark/benchmark.h>

#include "fxeditors/delay_tuning.h"

namespace {

void TuneAtFullStrength(benchmark::State& state) {
  DelayValues current{};
  for (std::size_t i = 0; i < kTunedDelayCount; ++i) current[i] = 0.2f + 0.05f * float(i);
  std::uint32_t seed = 1;
  for (auto _ : state) {
    DelayValues tuned = TuneDelays(0.5f, 1.0f, 0.3f, current, 44100.0, seed++);
    benchmark::DoNotOptimize(tuned);
  }
}
BENCHMARK(TuneAtFullStrength)->Unit(benchmark::kMillisecond);

}  // namespace
