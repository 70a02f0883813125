#pragma once
// Throughput of a piece of sample code as a fraction of memcpy: each
// iteration times the work and a memcpy of the same number of bytes (the
// larger of what is read and what is written), back to back, so that both
// see the same machine state. The counter "vs_memcpy" is memcpy's time over
// the work's time: 1.0 means as fast as copying the bytes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

template <class Work>
void MeasureAgainstMemcpy(benchmark::State& state, std::size_t bytes, Work work) {
  std::vector<std::uint8_t> from(bytes + 64, 1), to(bytes + 64);
  using Clock = std::chrono::steady_clock;
  double workTime = 0, copyTime = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    work();
    const auto t1 = Clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    workTime += std::chrono::duration<double>(t1 - t0).count();
    copyTime += std::chrono::duration<double>(t2 - t1).count();
    benchmark::DoNotOptimize(to.data());
  }
  state.counters["vs_memcpy"] = workTime > 0 ? copyTime / workTime : 0;
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}
