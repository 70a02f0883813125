// A node's per-block work on the audio thread: BuildRamps and then Mix of a
// 256-frame float32 block into the node's block, for 64 nodes per
// iteration, as a fraction of memcpy of the destination blocks' bytes
// (bench/memcpy_ratio.h). With constant volume and pan the mix is one gain
// kernel call; with automation ramping the volume (and the pan) every frame
// gets its own values. Reports the allocations of the steady state (goal:
// none).

#include <chrono>
#include <memory>
#include <string>

#include "bench/engine/bench_nodes.h"
#include "bench/memcpy_ratio.h"
#include "engine/messages/engine_message_pool.h"

namespace {

constexpr std::int32_t kNodes = 64;

struct MixCase {
  const char* name;
  ChannelLayout source;
  bool volumeRamp;
  bool panRamp;
  float centreGain;
};

const MixCase kCases[] = {
    {"stereo/constant_gain", kLayoutStereo, false, false, 1.0f},
    {"stereo/volume_ramp", kLayoutStereo, true, false, 1.0f},
    {"stereo/volume_and_pan_ramps", kLayoutStereo, true, true, 1.0f},
    {"mono/constant_gain_and_pan", kLayoutMono, false, false, 0.5f},
    {"mono/pan_law_ramps", kLayoutMono, true, true, 0.5f},
};

// A message that ramps from the block's first frame on and never ends, so
// that every block gets per-frame values.
void PostEndlessRamp(EngineMessagePool& pool, StreamBuffer& node, std::uint8_t kind, double value) {
  static int owner = 0;
  EngineMessage* m = pool.Allocate();
  m->kind = kind;
  m->sampleTime = 0;
  m->payload.value = value;
  m->ramp = 1;
  m->increment = 1e-9;
  node.Post(m, &owner);
}

void NodeMix(benchmark::State& state, const MixCase& c) {
  EngineMessagePool pool;
  std::vector<std::unique_ptr<StreamBuffer>> nodes;
  std::vector<std::unique_ptr<FloatBlock>> blocks;
  for (std::int32_t n = 0; n < kNodes; ++n) {
    auto node = std::make_unique<StreamBuffer>(kFloat32, kLayoutStereo);
    StreamBufferSettings settings = BenchSettings();
    settings.panLawCentreGain = c.centreGain;
    node->Configure(settings);
    node->SetBaseVolume(0.7f);
    node->SetBasePan(0.4f);
    node->EnsureMessageQueue();
    if (c.volumeRamp) PostEndlessRamp(pool, *node, kMessageGain, 0.5);
    if (c.panRamp) PostEndlessRamp(pool, *node, kMessagePan, 0.3);
    node->Queue()->Drain();
    nodes.push_back(std::move(node));
    auto block = std::make_unique<FloatBlock>(2, kBenchBlock);
    block->block.silent = 0;  // blocks already hold a mix: the kernels add
    blocks.push_back(std::move(block));
  }
  const std::int32_t sourceChannels = LayoutChannels(c.source);
  FloatBlock source(sourceChannels, kBenchBlock);
  for (std::size_t i = 0; i < source.samples.size(); ++i) source.samples[i] = float(i % 31) / 31.0f;

  SteadyStateAllocations allocations;
  const std::size_t bytes = std::size_t(kNodes) * 2 * kBenchBlock * sizeof(float);
  double workSeconds = 0;
  MeasureAgainstMemcpy(state, bytes, [&] {
    const auto start = std::chrono::steady_clock::now();
    allocations.Run([&] {
      for (std::int32_t n = 0; n < kNodes; ++n) {
        StreamBuffer& node = *nodes[std::size_t(n)];
        AudioBlock& destination = blocks[std::size_t(n)]->block;
        node.BuildRamps(destination, kBenchBlock);
        KernelArgs args;
        args.frames = kBenchBlock;
        args.source = source.samples.data();
        args.sourceFormat = kFloat32;
        args.sourceStride = source.block.channelStride;
        PullRequest request;
        request.destinationNode = &node;
        request.destinationLayout = kLayoutStereo;
        request.sourceLayout = c.source;
        request.destination = &destination;
        StreamBuffer::Mix(args, 0, request, nullptr, nullptr);
      }
      benchmark::ClobberMemory();
    });
    workSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  });
  allocations.Report(state);
  state.counters["ns_per_node"] = workSeconds * 1e9 / (double(state.iterations()) * kNodes);
}

const bool registered = [] {
  for (const MixCase& c : kCases) {
    benchmark::RegisterBenchmark((std::string("NodeMix/") + c.name).c_str(),
                                 [&c](benchmark::State& s) { NodeMix(s, c); });
  }
  return true;
}();

}  // namespace
