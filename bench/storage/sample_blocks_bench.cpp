// Overviews per format as a fraction of memcpy of the block's bytes, and the
// cost of exchanging long ranges of a channel, which must grow with the
// number of blocks moved, not with the frames.

#include <random>
#include <string>

#include "bench/memcpy_ratio.h"
#include "core/project_lock.h"
#include "engine/kernels/sample_format.h"
#include "samples/sample_block.h"
#include "samples/sample_block_cache.h"
#include "samples/sound_channel.h"

namespace {

const char* const kNames[] = {"float32", "float64", "int8", "int16", "int24", "int32"};

void ComputeOverviewOfOneBlock(benchmark::State& state, std::int32_t format) {
  SampleBlockCache cache;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* block = new SampleBlock(0, SampleBlock::kMaxFrames, format);
  auto* bytes = static_cast<std::uint8_t*>(block->BeginWrite(token));
  std::mt19937 random(5);
  for (std::size_t k = 0; k < block->SampleBytes(); ++k) bytes[k] = std::uint8_t(random() | 1);
  if (IsFloatFormat(format)) {
    for (std::int32_t k = 0; k < block->Frames(); ++k) {
      const double v = double(std::int32_t(random() % 2001) - 1000) / 1000.0;
      if (format == kFloat32) reinterpret_cast<float*>(bytes)[k] = float(v);
      else reinterpret_cast<double*>(bytes)[k] = v;
    }
  }
  block->EndAccess(token, false);
  MeasureAgainstMemcpy(state, block->SampleBytes(), [&] {
    block->BeginWrite(token);  // makes the overview invalid again
    block->EndAccess(token, false);
    block->ComputeOverview(token);
  });
  cache.FreeBlock(token, block);
}

// Exchanges `minutes` of 48 kHz audio between two channels of an hour and
// back; reports the time per block moved.
void ExchangeRange(benchmark::State& state) {
  SampleBlockCache cache;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  const std::int64_t hour = 48000LL * 3600;
  const std::int64_t count = 48000LL * 60 * state.range(0);
  SoundChannel a(0x1, 0, 16), b(0x2, 1, 16);
  a.ExtendTo(token, hour);
  b.ExtendTo(token, hour);
  a.ExchangeRange(token, 1000, count, b);  // the splits happen once
  a.ExchangeRange(token, 1000, count, b);
  for (auto _ : state) a.ExchangeRange(token, 1000, count, b);
  state.counters["blocks_moved"] = double(count / SampleBlock::kMaxFrames);
  // Seconds per block moved (both ways count: one call moves the range in
  // each direction).
  state.counters["time_per_block"] = benchmark::Counter(
      double(2 * count / SampleBlock::kMaxFrames),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  while (SampleBlock* x = a.FirstBlock()) cache.FreeBlock(token, x);
  while (SampleBlock* x = b.FirstBlock()) cache.FreeBlock(token, x);
}
BENCHMARK(ExchangeRange)->Arg(1)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond);

const bool registered = [] {
  for (std::int32_t format : {kFloat32, kFloat64, kInt8, kInt16, kInt32}) {
    benchmark::RegisterBenchmark((std::string("ComputeOverview/") + kNames[format]).c_str(),
                                 [format](benchmark::State& s) { ComputeOverviewOfOneBlock(s, format); });
  }
  return true;
}();

}  // namespace
