// Offline render of 60 s of an arrangement of 64 tracks, each playing a
// stereo sound event with fades, through the render core's players and
// track routes into the master, at 44,100 Hz in blocks of 512.
//
// With inserts every track runs a six-band Fenwa equaliser (hosted
// in-process through its VST interface); "overhead" is the render time
// over the equalisers' own process time, less one (goal: at most 0.10).
// Without inserts "realtime_multiple" is the seconds of audio rendered per
// second (goal: at least 500 on one core). "cpu_multiple" is the same over
// the render thread's own processor time, which other loads on a shared
// machine disturb far less than the wall time (caches and memory they
// still share).
//
// With TARVIK_BENCH_HASH set, a hash of the master's two front channels over
// the whole render (taken outside the timing) goes to the error output, so
// that two builds can be shown to render the same samples bit for bit.
//
// OfflineBounce bounces the same arrangement through the playback engine's
// offline render, on the engine thread alone and with the workers of all
// cores; "speedup" is the time on one over the time on all (goal: at least
// 4 on 8 cores, with inserts), and the master's bytes must be the same.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <time.h>
#include <vector>

#include "bench/engine/render/bench_arrangement.h"
#include "devices/hosting/device_port.h"
#include "devices/hosting/hosted_device.h"
#include "devices/hosting/hosted_engine.h"
#include "engine/cycle/audio_engine.h"
#include "engine/playback/commands/engine_command.h"
#include "engine/playback/playback_engine.h"
#include "engine/playback/render/render_core.h"
#include "engine/playback/routing/routing_instances.h"
#include "engine/players/timed_player.h"
#include "plugins/base/effect_entry.h"
#include "plugins/fenwa/eq_effect.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"
#include "tests/plugins/host/lib/hosted_plugin.h"

namespace {

constexpr std::int32_t kRate = 44100;
constexpr std::int32_t kBlock = 512;
constexpr int kTracks = 64;
constexpr std::int64_t kSeconds = 60;
constexpr std::int64_t kFrames = kSeconds * kRate;

using Clock = std::chrono::steady_clock;

// Folds the bits of the master's two front channels into a running hash.
std::uint64_t HashMasterBlock(std::uint64_t hash, const AudioBlock& block) {
  for (std::int32_t c = 0; c < 2; ++c) {
    const std::uint8_t* data = block.Channel(c);
    for (std::int32_t i = 0; i < block.frames; ++i) {
      std::uint32_t bits = 0;
      if (block.silent == 0) std::memcpy(&bits, data + 4 * std::size_t(i), 4);
      hash = (hash ^ bits) * 0x100000001b3ull;
    }
  }
  return hash;
}

class BenchPort : public DevicePort {
 public:
  using DevicePort::DevicePort;
  void BeginCycle(const CycleStart& cycle) noexcept override { BeginPortCycle(cycle); }
};

// The equaliser as a hosted device, timing its own processing.
class InProcessEqualiser : public HostedDevice {
 public:
  InProcessEqualiser() : HostedDevice(kHostedVstPlugin), eq_(HostedPlugin::Create(&StartEffect<EqEffect>)) {
    inputCount_ = outputCount_ = 2;
    for (int band = 0; band < 6; ++band) {
      eq_->SetParameter(5 * band + kEqEnable, 1.0f);
      eq_->SetParameter(5 * band + kEqType, 2.0f / 15.0f);
      eq_->SetParameter(5 * band + kEqGain, 0.3f + 0.08f * float(band));
    }
  }
  void Configure(HostedEngine* engine, std::int32_t format, ChannelLayout, ChannelLayout) override {
    std::lock_guard<std::recursive_mutex> hold(bufferLock_);
    sampleRate_ = engine->SampleRate();
    blockSize_ = engine->BlockSize();
    format_ = kFloat32;
    AllocateBuffers();
    eq_->Start(float(sampleRate_), blockSize_, false);
    if (port_ == nullptr) port_ = std::make_unique<BenchPort>(*this, format, DevicePort::LayoutFor(2, 2));
  }
  void Process(const AudioBlock& input) override {
    const auto start = Clock::now();
    float* inputs[2];
    for (int c = 0; c < 2; ++c)
      inputs[c] = input.silent != 0 ? static_cast<float*>(InputPointers()[c])
                                    : reinterpret_cast<float*>(const_cast<std::uint8_t*>(input.Channel(c)));
    eq_->Process(inputs, reinterpret_cast<float**>(OutputPointers()), std::min(input.frames, blockSize_));
    processTime += Clock::now() - start;
  }

  Clock::duration processTime{};

 private:
  std::unique_ptr<HostedPlugin> eq_;
};

class BenchInstances : public RoutingInstances {
 public:
  HostedDevice* FindInstance(LockToken&, const Track& track) override {
    for (auto& [t, device] : devices)
      if (t == &track) return device.get();
    return nullptr;
  }
  void ForEachInstance(const std::function<void(HostedDevice&)>& visit) override {
    for (auto& [t, device] : devices) visit(*device);
  }
  std::vector<std::pair<const Track*, std::unique_ptr<InProcessEqualiser>>> devices;
};

struct RenderSetup {
  explicit RenderSetup(bool inserts) {
    cache.StartUp(L"", false);
    // One stereo sound of 60 s that every event plays.
    sound = new Sound(token);
    sound->SetFormat(token, kLayoutStereo, 16, kFrames);
    sound->SetSampleRate(token, kRate);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(kFrames));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::int16_t((i * 37) % 20000 - 10000);
    for (std::int32_t c = 0; c < 2; ++c) {
      SampleCacheLock hold(cache.Mutex());
      SampleWriteCursor writer;
      writer.Reset(sound->GetChannel(c), false);
      writer.Write(token, SampleTransfer{std::int32_t(samples.size()), samples.data(), kInt16, 1});
    }
    sound->AttachChild(token, *arrangement, nullptr);

    for (int t = 0; t < kTracks; ++t) {
      DeviceMap* insert = nullptr;
      if (inserts) {
        insert = new DeviceMap();
        insert->AttachChild(token, *bench.project, nullptr);
        insert->SetPluginFile(token, L"fenwa.dll", 1, 0);
        insert->SetAudioOutputChannels(token, kLayoutStereo, 0);
        insert->SetAudioInputChannels(token, kLayoutStereo, 0);
      }
      Track* track = bench.AddTrack(1, insert);
      track->SetFaderControls(token, true, true, -300, kMinLevel, (t % 9) * 20 - 80);
      if (inserts) instances.devices.emplace_back(track, std::make_unique<InProcessEqualiser>());
      SoundEvent* event = bench.PlaceSound(track, sound, t * 17, kFrames - t * 17);
      event->gain = -600;
      event->pan = std::int8_t(t % 5 * 10 - 20);
    }
    arrangement->RebuildTrackStructure(token);
  }

  // Renders the arrangement from its start; returns the wall time.
  double Render() {
    RenderCore core;
    core.preferences.multiprocessing = false;
    core.SetFeedingEveryCycle(true);  // RenderBlock comes before every cycle
    core.OpenOffline(token, kRate, kBlock);
    core.SetInstances(&instances);
    core.SetObject(token, arrangement);
    core.Rebuild(token);
    const bool hashing = std::getenv("TARVIK_BENCH_HASH") != nullptr;
    Clock::duration hashTime{};
    masterHash = 0xcbf29ce484222325ull;
    timespec cpu0{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
    const auto start = Clock::now();
    auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
    player->StartTopLevel(token, arrangement, nullptr, 0, core.Now() + core.Lead());
    for (std::int64_t done = 0; done < kFrames; done += kBlock) {
      core.RenderBlock(token, core.Now() + 200000, nullptr);
      core.GetAudioEngine()->ProcessCycle(kBlock);
      benchmark::DoNotOptimize(core.MasterNode()->OwnBlock()->data);
      if (hashing) {
        const auto before = Clock::now();
        masterHash = HashMasterBlock(masterHash, *core.MasterNode()->OwnBlock());
        hashTime += Clock::now() - before;
      }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start - hashTime).count();
    timespec cpu1{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
    cpuSeconds = double(cpu1.tv_sec - cpu0.tv_sec) + 1e-9 * double(cpu1.tv_nsec - cpu0.tv_nsec) -
                 std::chrono::duration<double>(hashTime).count();
    silent = core.MasterNode()->OwnBlock()->silent != 0;
    core.StopAllPlayers(token);
    core.Close(token);
    return seconds;
  }

  // Bounces the rendered tracks through the engine's offline render: the
  // group they play into is the bounce track, so its take records their
  // mix. Returns the wall time and a hash of the master's first two
  // channels.
  double Bounce(bool multiprocessing, std::uint64_t& hash, std::int32_t& workers) {
    if (bounceTrack == nullptr) {
      bounceTrack = arrangement->FirstTrack();
      bounceTrack->SetBounceEnabled(token, true);
      // The bounce records into a sound of its own, as the transport's
      // bounce event has it.
      take = new Sound(token);
      take->SetSampleRate(token, kRate);
      take->SetFormat(token, kLayoutStereo, -32, 0);
      take->AttachChild(token, *arrangement, nullptr);
      auto* event = CreateEventOf<SoundEvent>();
      event->Init(0, kFrames, 0, take, bounceTrack);
      EventEditScope scope(token, *arrangement);
      scope.Begin();
      scope.Insert(event, nullptr);
      scope.Commit();
    }
    bounceTrack->SetBouncePlayback(token, false);
    arrangement->RebuildTrackStructure(token);
    PlaybackEngine engine;
    engine.Core().preferences.multiprocessing = multiprocessing;
    engine.Core().preferences.offlineBufferSize = kBlock;
    engine.Core().SetInstances(&instances);
    engine.Core().SetObject(token, arrangement);
    MasterHash tap;
    engine.SetOfflineHooks(nullptr, &tap);
    EngineCommand command;
    command.kind = EngineCommandKind::RenderOffline;
    command.target.Set(bounceTrack);
    const auto start = Clock::now();
    engine.RenderOffline(command);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    engine.Core().SetObject(token, nullptr);
    hash = tap.hash;
    workers = tap.workers;
    return seconds;
  }

  // FNV-1a over the 64-bit words of the master's first two channels, cycle
  // by cycle (a word at a time, so that the tap costs the engine thread
  // little of the time measured).
  struct MasterHash : OfflineRenderWatch {
    void OnCycle(RenderCore& core, std::int32_t frames) override {
      if (const AudioEngine* audio = core.GetAudioEngine()) workers = audio->WorkerCount();
      const AudioBlock* master = core.MasterNode()->OwnBlock();
      for (std::int32_t c = 0; c < 2; ++c) {
        const std::uint8_t* bytes = master->Channel(c);
        const std::size_t size = std::size_t(frames) * master->bytesPerSample;
        for (std::size_t i = 0; i < size; i += 8) {
          std::uint64_t word = 0;
          if (master->silent == 0) std::memcpy(&word, bytes + i, std::min<std::size_t>(8, size - i));
          hash = (hash ^ word) * 1099511628211ull;
        }
      }
    }
    std::uint64_t hash = 14695981039346656037ull;
    // The workers the render ran on, as its engine reports them.
    std::int32_t workers = 0;
  };

  SampleBlockCache cache;
  BenchArrangement bench{kRate};
  ProjectLockGuard& token = bench.token;
  Arrangement* arrangement = bench.arrangement;
  Track* bounceTrack = nullptr;
  Sound* take = nullptr;  // the bounce track's
  Sound* sound = nullptr;
  BenchInstances instances;
  bool silent = false;
  double cpuSeconds = 0;
  std::uint64_t masterHash = 0;
};

void OfflineRender(benchmark::State& state) {
  const bool inserts = state.range(0) != 0;
  RenderSetup setup(inserts);
  double render = 0.0, plugins = 0.0;
  for (auto _ : state) {
    for (auto& [track, device] : setup.instances.devices) device->processTime = {};
    render = setup.Render();
    plugins = 0.0;
    for (auto& [track, device] : setup.instances.devices)
      plugins += std::chrono::duration<double>(device->processTime).count();
    state.SetIterationTime(render);
  }
  if (setup.silent) state.SkipWithError("the master stayed silent");
  state.counters["realtime_multiple"] = double(kSeconds) / render;
  state.counters["cpu_multiple"] = double(kSeconds) / setup.cpuSeconds;
  if (std::getenv("TARVIK_BENCH_HASH") != nullptr)
    std::fprintf(stderr, "master hash %016llx (inserts %d)\n", static_cast<unsigned long long>(setup.masterHash),
                 int(inserts));
  if (inserts) {
    state.counters["plugin_seconds"] = plugins;
    state.counters["overhead"] = render / plugins - 1.0;
  }
}

void OfflineBounce(benchmark::State& state) {
  const bool inserts = state.range(0) != 0;
  RenderSetup setup(inserts);
  double single = 0.0, all = 0.0;
  std::uint64_t singleHash = 0, allHash = 0;
  std::int32_t singleWorkers = 0, allWorkers = 0;
  for (auto _ : state) {
    single = setup.Bounce(false, singleHash, singleWorkers);
    all = setup.Bounce(true, allHash, allWorkers);
    state.SetIterationTime(single + all);
  }
  if (setup.take->GetLength() < kFrames) state.SkipWithError("the bounce recorded less than the arrangement");
  if (singleHash != allHash) state.SkipWithError("the workers rendered other bytes");
  if (singleWorkers != 0) state.SkipWithError("the bounce without multiprocessing ran workers");
  state.counters["realtime_multiple_1"] = double(kSeconds) / single;
  state.counters["realtime_multiple_all"] = double(kSeconds) / all;
  state.counters["speedup"] = single / all;
  state.counters["workers"] = double(allWorkers);
}

BENCHMARK(OfflineBounce)->ArgName("inserts")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(OfflineRender)->ArgName("inserts")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
