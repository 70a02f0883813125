#pragma once
// Nodes shared by the engine benchmarks (blocks come from the stream tests).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/allocation_counter.h"
#include "engine/streams/stream_buffer.h"
#include "tests/engine/streams/stream_test_nodes.h"

constexpr std::int32_t kBenchBlock = 256;

// A leaf that mixes a fixed planar block into whatever pulls it, the way a
// player node hands its rendered samples on.
class FixedSource : public StreamBuffer {
 public:
  explicit FixedSource(ChannelLayout layout) : StreamBuffer(kFloat32, layout), values_(LayoutChannels(layout), kBenchBlock) {
    for (std::size_t i = 0; i < values_.samples.size(); ++i) values_.samples[i] = float(i % 97) / 97.0f - 0.5f;
  }
  bool Process(const PullRequest& request) noexcept override {
    KernelArgs args;
    args.frames = request.destination->frames;
    args.source = values_.block.Channel(request.sourceFirstChannel);
    args.sourceFormat = kFloat32;
    args.sourceStride = values_.block.channelStride;
    Mix(args, 0, request, nullptr, nullptr);
    return true;
  }

 private:
  FloatBlock values_;
};

inline StreamBufferSettings BenchSettings(bool meter = false) {
  StreamBufferSettings s;
  s.blockSize = kBenchBlock;
  s.hasMeter = meter;
  return s;
}

// Counts the allocations made while `work` runs; reports them as the
// counter "allocations" and fails the benchmark when there were any.
class SteadyStateAllocations {
 public:
  template <class Work>
  void Run(Work&& work) {
    const std::int64_t before = AllocationCount();
    work();
    count_ += AllocationCount() - before;
  }
  void Report(benchmark::State& state) const {
    state.counters["allocations"] = double(count_);
    if (count_ != 0) state.SkipWithError("the steady state allocated");
  }

 private:
  std::int64_t count_ = 0;
};
