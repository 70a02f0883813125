// Cost of the reverb engine per stereo frame, and of a room computation.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

#include "plugins/ambrel/dsp/reverb_engine.h"
#include "plugins/ambrel/dsp/reverb_factory_bank.h"
#include "plugins/ambrel/dsp/reverb_parameters.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 512;

using Values = std::array<float, kReverbParameterCount>;

// `program` is used unchecked as an index, so it must be one the factory bank has.
Values Program(int program) {
  Values values;
  for (int i = 0; i < kReverbParameterCount; ++i) values[i] = kReverbFactoryPrograms[program].values[i];
  return values;
}

// Largest room, most reflective walls, lowest threshold.
Values WorstCase() {
  Values values = Program(0);
  values[kReverbRoomSize] = 1.0f;
  values[kReverbRoomHeight] = 1.0f;
  values[kReverbWallReflection] = 1.0f;
  values[kReverbThreshold] = 0.0f;
  return values;
}

// An engine with its room already built, plus the noise it is fed. `values` keeps the parameters
// the engine last received, so StartCrossfade can change one of them and hand over the whole set
// again.
template <typename Sample>
struct Bench {
  explicit Bench(const Values& v) : values(v), engine(std::make_unique<ReverbEngine<Sample>>()) {
    engine->Configure(2, kBlock, kRate);
    // The target room is built only when PrepareRoom asks for it, and ApplyRoom comes last; false
    // here and true in StartCrossfade is what separates taking the room at once from fading to it.
    if (engine->PrepareRoom(values.data(), kRate)) engine->BuildTargetRoom();
    engine->ApplyRoom(false, values.data(), kRate);
    // The fixed seed gives every case and both sample types the same noise.
    std::mt19937 random(1);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    for (auto& channel : input) {
      channel.resize(kBlock);
      for (Sample& x : channel) x = uniform(random);
    }
    for (auto& channel : output) channel.resize(kBlock);
  }

  void Block(bool silent = false) {
    const Sample* inputs[2] = {input[0].data(), input[1].data()};
    Sample* outputs[2] = {output[0].data(), output[1].data()};
    // Silence is passed as a null input array, not as buffers of zeros.
    engine->Process(silent ? nullptr : inputs, outputs, kBlock);
    benchmark::DoNotOptimize(output[0].data());
  }

  // Starts a 300 ms crossfade by moving the microphones a little.
  void StartCrossfade() {
    // Toggling between two positions makes every call a real change: 0.5 goes to 0.45, and
    // anything else goes to 0.5.
    values[kReverbMicX] = values[kReverbMicX] == 0.5f ? 0.45f : 0.5f;
    if (engine->PrepareRoom(values.data(), kRate)) engine->BuildTargetRoom();
    engine->ApplyRoom(true, values.data(), kRate);
  }

  Values values;
  std::unique_ptr<ReverbEngine<Sample>> engine;
  std::vector<Sample> input[2], output[2];
};

// Items are stereo frames: 1e9 / items_per_second is the time per frame in ns.
void ReportFrames(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * kBlock); }

template <typename Sample>
void Run(benchmark::State& state, const Values& values) {
  Bench<Sample> bench(values);
  // 200 blocks are 102,400 frames, about 2.3 s of sound.
  for (int i = 0; i < 200; ++i) bench.Block();  // fill the tail
  for (auto _ : state) bench.Block();
  ReportFrames(state);
}

void DefaultProgram(benchmark::State& state) { Run<float>(state, Program(0)); }
void DefaultProgramDouble(benchmark::State& state) { Run<double>(state, Program(0)); }
void LargestFactoryRoom(benchmark::State& state) { Run<float>(state, Program(31)); }
void SyntheticWorstCase(benchmark::State& state) { Run<float>(state, WorstCase()); }

template <typename Sample>
void RunCrossfading(benchmark::State& state, const Values& values) {
  Bench<Sample> bench(values);
  for (int i = 0; i < 200; ++i) bench.Block();
  for (auto _ : state) {
    // A 300 ms fade is 13,230 frames, so it ends after about 26 blocks and a new one has to be
    // started for the loop to keep measuring the fading state. Building the room for it stays
    // outside the timing.
    if (!bench.engine->CrossfadeRunning()) {
      state.PauseTiming();
      bench.StartCrossfade();
      state.ResumeTiming();
    }
    bench.Block();
  }
  ReportFrames(state);
}

void DefaultProgramCrossfading(benchmark::State& state) { RunCrossfading<float>(state, Program(0)); }
void WorstCaseCrossfading(benchmark::State& state) { RunCrossfading<float>(state, WorstCase()); }

// After the input has been silent for longer than the reflections and the
// tail last, a block costs next to nothing.
void SilenceAfterTheTail(benchmark::State& state) {
  Bench<float> bench(Program(0));
  for (int i = 0; i < 50; ++i) bench.Block();
  // 9.2 s at 44,100 Hz is 405,720 frames or 792.4 blocks, which the cast and the added one turn
  // into 793 silent blocks before timing starts.
  const int idleBlocks = static_cast<int>((2.0 + 3.0 * 2.4) * kRate / kBlock) + 1;
  for (int i = 0; i < idleBlocks; ++i) bench.Block(true);
  for (auto _ : state) bench.Block(true);
  ReportFrames(state);
}

void ComputeRoomOf(benchmark::State& state, const Values& values) {
  auto room = std::make_unique<RoomState>();
  auto inUse = std::make_unique<RoomState>();
  room->SetFromParameters(values.data(), kRate, *inUse);
  // ComputeRoom is called here without an engine, so the source count and the tap lines, 88,200
  // frames for blocks of 512, are set by hand first.
  room->sourceCount = 2;
  for (SourceTaps& taps : room->taps) taps.SetLine(static_cast<int>(2 * kRate), kBlock);
  for (auto _ : state) {
    ReverbEngine<float>::ComputeRoom(*room);
    benchmark::DoNotOptimize(room->taps[0].TapCount());
  }
  state.counters["taps"] = room->taps[0].TapCount() + room->taps[1].TapCount();
}

void ComputeDefaultRoom(benchmark::State& state) { ComputeRoomOf(state, Program(0)); }
void ComputeWorstCaseRoom(benchmark::State& state) { ComputeRoomOf(state, WorstCase()); }

}  // namespace

BENCHMARK(DefaultProgram);
BENCHMARK(DefaultProgramDouble);
BENCHMARK(LargestFactoryRoom);
BENCHMARK(SyntheticWorstCase);
BENCHMARK(DefaultProgramCrossfading);
BENCHMARK(WorstCaseCrossfading);
BENCHMARK(SilenceAfterTheTail);
BENCHMARK(ComputeDefaultRoom)->Unit(benchmark::kMillisecond);
BENCHMARK(ComputeWorstCaseRoom)->Unit(benchmark::kMillisecond);
