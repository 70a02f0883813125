// ProcessCycle of an offline engine over 128 metered track nodes, each
// pulling one player source with gain and pan ramps posted as messages,
// into the stereo master.
//
// CycleShare: at 64 and 256 frames, the cycle's time as a share of the
// block's duration at 48 kHz (goal at 64 frames: 3 % or less on one core).
// WorkerScaling: the same graph with a CPU-heavy node (about 20 µs of work
// per block) in every track, handed to the engine's workers; `threads` is
// the workers plus the cycle thread (1: the nodes process in the pull).
// The speed-up against one thread is cycles per second against those of
// the one-thread run (goal at 4 threads: 3 times or more). Both report the
// steady state's allocations (goal: none).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/allocation_counter.h"
#include "engine/cycle/audio_engine.h"
#include "engine/messages/engine_message_pool.h"
#include "engine/streams/stream_buffer.h"

namespace {

constexpr std::int32_t kTracks = 128;
constexpr std::int32_t kRate = 48000;

// A player's rendered samples, mixed into whatever pulls it.
class PlayerSource : public StreamBuffer {
 public:
  PlayerSource(ChannelLayout layout, std::int32_t frames)
      : StreamBuffer(kFloat32, layout), frames_(frames), values_(std::size_t(LayoutChannels(layout) * frames)) {
    for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = float(i % 97) / 97.0f - 0.5f;
  }
  bool Process(const PullRequest& request) noexcept override {
    KernelArgs args;
    args.frames = request.destination->frames;
    args.source = values_.data() + std::size_t(request.sourceFirstChannel) * std::size_t(frames_);
    args.sourceFormat = kFloat32;
    args.sourceStride = static_cast<std::uint32_t>(4 * frames_);
    Mix(args, 0, request, nullptr, nullptr);
    return true;
  }

 protected:
  std::int32_t frames_;
  std::vector<float> values_;
};

// Iterations of HeavyWork that take about 20 µs on this machine.
std::int32_t gHeavyIterations = 0;

float HeavyWork(std::int32_t iterations, float seed) noexcept {
  float x = seed;
  for (std::int32_t i = 0; i < iterations; ++i) x = x * 0.999f + std::sin(x + float(i) * 1e-3f) * 1e-3f;
  return x;
}

void CalibrateHeavyWork() {
  if (gHeavyIterations != 0) return;
  std::int32_t n = 1000;
  for (;;) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(HeavyWork(n, 0.5f));
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    if (us > 200.0) {
      gHeavyIterations = std::int32_t(n * 20.0 / us);
      return;
    }
    n *= 2;
  }
}

// A hosted device's stand-in: its block's processing (20 µs) goes to a
// worker when the cycle has them.
class HeavyNode : public PlayerSource, public CycleWork {
 public:
  using PlayerSource::PlayerSource;
  void BeginCycle(const CycleStart& cycle) noexcept override {
    if (cycle.cycleCounter != lastCycle_) {
      lastCycle_ = cycle.cycleCounter;
      pending_ = 1;
    }
    StreamBuffer::BeginCycle(cycle);
  }
  bool Process(const PullRequest& request) noexcept override {
    if (pending_) {
      if (queued_) return false;
      if (request.transport != nullptr && request.transport->workers != 0) {
        queued_ = 1;
        request.transport->workList->Append(this);
        return false;
      }
      RunWork();
    }
    return PlayerSource::Process(request);
  }
  void RunWork() noexcept override {
    values_[0] = HeavyWork(gHeavyIterations, values_[1]) * 1e-6f;
    pending_ = 0;
    queued_ = 0;
  }

 private:
  std::uint32_t lastCycle_ = 0;
  std::uint8_t pending_ = 0;
  std::uint8_t queued_ = 0;
};

struct CycleGraph {
  CycleGraph(std::int32_t frames, bool heavy, std::int32_t workers) : frames(frames) {
    StreamBufferSettings settings;
    settings.sampleRate = kRate;
    settings.blockSize = frames;
    settings.hasMeter = true;
    master.Configure(settings);
    for (std::int32_t t = 0; t < kTracks; ++t) {
      const ChannelLayout layout = t % 2 == 0 ? kLayoutMono : kLayoutStereo;
      if (heavy)
        sources.push_back(std::make_unique<HeavyNode>(layout, frames));
      else
        sources.push_back(std::make_unique<PlayerSource>(layout, frames));
      auto track = std::make_unique<StreamBuffer>(kFloat32, kLayoutStereo);
      track->Configure(settings);
      track->EnsureMessageQueue();
      track->SetBaseVolume(0.5f + 0.003f * float(t));
      track->SetBasePan(float(t) / float(kTracks));
      track->Connect(sources.back().get(), 0, kLayoutStereo, 0, layout);
      master.Connect(track.get(), 0, kLayoutStereo, 0, kLayoutStereo);
      tracks.push_back(std::move(track));
    }
    engine.OpenOffline(kRate, frames, false);
    engine.StartWorkers(workers);
    engine.SetMaster(&master);
    for (int i = 0; i < 3 * EngineMessagePool::kChunkRecords; ++i) pool.Allocate();
  }

  // Every cycle eight tracks get a gain ramp and eight a pan ramp.
  void PostRamps() noexcept {
    const std::int64_t at = engine.StreamPosition();
    for (int i = 0; i < 16; ++i) {
      EngineMessage* m = pool.Allocate();
      m->kind = i < 8 ? kMessageGain : kMessagePan;
      m->sampleTime = at + frames / 4;
      m->payload.value = i < 8 ? 0.4 + 0.01 * double(next % 20) : 0.3 + 0.02 * double(next % 20);
      m->ramp = 1;
      m->increment = 0.0005;
      tracks[std::size_t(next)]->Post(m, this);
      next = (next + 1) % kTracks;
    }
  }

  std::int32_t frames;
  EngineMessagePool pool;
  std::int32_t next = 0;
  std::vector<std::unique_ptr<PlayerSource>> sources;  // outlive the tracks
  std::vector<std::unique_ptr<StreamBuffer>> tracks;
  StreamBuffer master{kFloat32, kLayoutStereo};
  AudioEngine engine;
};

template <class Work>
std::int64_t CountAllocations(Work&& work) {
  const std::int64_t before = AllocationCount();
  work();
  return AllocationCount() - before;
}

void CycleShare(benchmark::State& state) {
  const auto frames = static_cast<std::int32_t>(state.range(0));
  CycleGraph graph(frames, false, 0);
  for (int i = 0; i < 10; ++i) graph.engine.ProcessCycle(frames);
  std::int64_t allocations = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    graph.PostRamps();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    allocations += CountAllocations([&] { graph.engine.ProcessCycle(frames); });
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["allocations"] = double(allocations);
  if (allocations != 0) state.SkipWithError("the steady state allocated");
  if (graph.master.OwnBlock()->silent) state.SkipWithError("the graph mixed nothing");
  state.counters["share_of_block_time"] = seconds / (double(state.iterations()) * frames / kRate);
}
BENCHMARK(CycleShare)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

void WorkerScaling(benchmark::State& state) {
  CalibrateHeavyWork();
  const auto threads = static_cast<std::int32_t>(state.range(0));
  constexpr std::int32_t kFrames = 256;
  CycleGraph graph(kFrames, true, threads - 1);
  for (int i = 0; i < 10; ++i) graph.engine.ProcessCycle(kFrames);
  std::int64_t allocations = 0;
  for (auto _ : state) allocations += CountAllocations([&] { graph.engine.ProcessCycle(kFrames); });
  state.counters["allocations"] = double(allocations);
  if (allocations != 0) state.SkipWithError("the steady state allocated");
  state.counters["cycles_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["heavy_us_per_cycle"] = 20.0 * kTracks;
}
BENCHMARK(WorkerScaling)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
