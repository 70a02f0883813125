// A cycle of a graph of 64 metered track nodes, each pulling one source (a
// mono or a stereo player) and mixed at its own volume and pan into the
// stereo master, at 256 frames. Reports the time per cycle, the share of
// the block's duration at 44,100 Hz it takes, and the allocations of the
// steady state (goal: none).

#include <chrono>
#include <memory>

#include "bench/engine/bench_nodes.h"

namespace {

constexpr std::int32_t kTracks = 64;
constexpr double kSampleRate = 44100.0;

struct TrackGraph {
  // Sources outlive the nodes that pull them: members go in reverse order.
  std::vector<std::unique_ptr<FixedSource>> sources;
  std::vector<std::unique_ptr<StreamBuffer>> tracks;
  StreamBuffer master{kFloat32, kLayoutStereo};

  TrackGraph() {
    master.Configure(BenchSettings(true));
    for (std::int32_t t = 0; t < kTracks; ++t) {
      const ChannelLayout layout = t % 2 == 0 ? kLayoutMono : kLayoutStereo;
      sources.push_back(std::make_unique<FixedSource>(layout));
      auto track = std::make_unique<StreamBuffer>(kFloat32, kLayoutStereo);
      track->Configure(BenchSettings(true));
      track->SetBaseVolume(0.5f + 0.005f * float(t));
      track->SetBasePan(float(t) / float(kTracks));
      track->Connect(sources.back().get(), 0, kLayoutStereo, 0, layout);
      master.Connect(track.get(), 0, kLayoutStereo, 0, kLayoutStereo);
      tracks.push_back(std::move(track));
    }
  }
};

void GraphPull(benchmark::State& state) {
  TrackGraph graph;
  FloatBlock out(2, kBenchBlock);
  std::uint32_t counter = 0;
  const auto cycle = [&] {
    ++counter;
    out.block.silent = 1;
    out.block.position += kBenchBlock;
    graph.master.BeginCycle(CycleStart{counter, 0, kLayoutStereo});
    const PullRequest request{nullptr, nullptr, 0, kLayoutStereo, 0, kLayoutStereo, &out.block};
    if (!graph.master.Process(request)) state.SkipWithError("the graph was not ready");
    benchmark::DoNotOptimize(out.samples.data());
  };
  cycle();
  SteadyStateAllocations allocations;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) allocations.Run(cycle);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  allocations.Report(state);
  if (out.block.silent) state.SkipWithError("the graph mixed nothing");
  state.counters["nodes"] = double(2 * kTracks + 1);
  // Seconds of the cycle per second of audio it produces.
  state.counters["share_of_block_time"] = seconds / (double(state.iterations()) * kBenchBlock / kSampleRate);
}
BENCHMARK(GraphPull)->Unit(benchmark::kMicrosecond);

}  // namespace
