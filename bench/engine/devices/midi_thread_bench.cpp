// The MIDI input thread over the loopback driver.
//
// Output timing (goal: at most 1 ms at the 99th percentile): 10^4 notes at
// random times over 10 s of playback are queued ahead as the engine does,
// the thread's passes run every 3 ms and pump what is due within 100 ms,
// and the loopback stamps each message when the sender hands it to the
// driver; the counters give the mean and 99th-percentile error of that
// stamp against the scheduled time. The loopback's clock is the driver's
// millisecond clock, moved by the benchmark, so the figures are those of
// the scheduling path, not of a device.
//
// Input throughput (MB/s, goal at least 50): a busy performance parsed by
// the thread with a thru route that transposes into an output port and
// every message recorded for the recording.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "devices/audio/audio_manager.h"
#include "engine/devices/engine_devices.h"
#include "engine/devices/midi_input_engine.h"
#include "engine/devices/midi_input_port.h"
#include "engine/devices/midi_input_thread.h"
#include "engine/midi/midi_port_queue.h"
#include "tests/engine/devices/loopback_device_sources.h"

namespace {

// Engine time 0 is the driver clock's `originMs`.
class BenchEngine final : public MidiInputEngine {
 public:
  EngineClock::TimeAndFrames NowAndFrames() const noexcept override { return {now, 0}; }
  std::int64_t InputStampToEngineTime(std::int64_t stamp) const noexcept override { return stamp; }
  std::int64_t EngineToPortClock() const noexcept override { return std::int64_t(originMs) * 1000; }
  bool RenderedHorizonShort(std::int64_t) const noexcept override { return false; }
  void PostPlayCurrent() override {}
  void PostStop() override {}
  void WakeEngine() override {}
  std::int64_t now = 0;
  std::uint32_t originMs = 0;
};

struct BenchRig {
  BenchRig() {
    SetTheAudioManager(&manager);
    driver.inputNames = {L"In"};
    driver.outputNames = {L"Out"};
    tarvik_test::UseMidiPorts(devices.settings, L"In", L"Out");
    devices.Open();
    engine.originMs = driver.nowMs;
  }
  ~BenchRig() {
    devices.CloseAll();
    SetTheAudioManager(nullptr);
  }
  AudioManager manager;
  tarvik_test::LoopbackMidiDriver driver;
  tarvik_test::LoopbackDeviceSources sources{driver};
  EngineDevices devices{sources};
  BenchEngine engine;
};

void OutputTiming(benchmark::State& state) {
  constexpr int kNotes = 10000;
  constexpr std::int64_t kSpan = 10000000;  // 10 s
  double meanError = 0, p99Error = 0;
  for (auto _ : state) {
    BenchRig rig;
    MidiInputThread thread(rig.engine, rig.devices);
    MidiPortQueue& queue = *rig.devices.MidiOutputs()[0];
    std::mt19937 random(1);
    std::vector<std::int64_t> times(kNotes);
    for (auto& t : times) t = std::uniform_int_distribution<std::int64_t>(1, kSpan)(random);
    std::sort(times.begin(), times.end());
    std::vector<std::int64_t> scheduled;
    std::size_t next = 0;
    for (std::int64_t now = 0; now <= kSpan + 200000; now += 3000) {
      // The engine renders up to 800 ms ahead of the clock.
      while (next < times.size() && times[next] <= now + 800000) {
        queue.PushNoteOn(times[next], 0, std::uint8_t(next & 127), 100);
        scheduled.push_back(times[next]);
        ++next;
      }
      rig.engine.now = now;
      thread.Step();
      rig.driver.Run(3);
    }
    const auto& sent = rig.driver.SentOn(0);
    std::vector<double> errors;
    for (std::size_t i = 0; i < sent.size() && i < scheduled.size(); ++i) {
      const std::int64_t at = (std::int64_t(sent[i].ms) - rig.engine.originMs) * 1000;
      errors.push_back(double(std::abs(at - scheduled[i])));
    }
    if (errors.size() != scheduled.size()) state.SkipWithError("notes were lost");
    std::sort(errors.begin(), errors.end());
    double sum = 0;
    for (double e : errors) sum += e;
    meanError = errors.empty() ? 0 : sum / double(errors.size());
    p99Error = errors.empty() ? 0 : errors[errors.size() * 99 / 100];
  }
  state.counters["mean_error_us"] = meanError;
  state.counters["p99_error_us"] = p99Error;
}
BENCHMARK(OutputTiming)->Unit(benchmark::kMillisecond)->Iterations(3);

std::vector<std::uint8_t> Performance() {
  std::vector<std::uint8_t> bytes;
  std::mt19937 random(5);
  auto data = [&random] { return std::uint8_t(random() & 0x7F); };
  while (bytes.size() < 64 * 1024) {
    const std::uint32_t r = random() % 100;
    if (r < 60) {
      bytes.insert(bytes.end(), {0x90, data(), data()});
      for (int i = 0; i < 4; ++i) bytes.insert(bytes.end(), {data(), data()});
    } else if (r < 80) {
      bytes.insert(bytes.end(), {0xB1, data(), 0xF8, data()});
    } else if (r < 95) {
      bytes.insert(bytes.end(), {0xE2, data(), data(), 0xFE});
    } else {
      bytes.push_back(0xF0);
      for (int i = 0; i < 40; ++i) bytes.push_back(data());
      bytes.push_back(0xF7);
    }
  }
  return bytes;
}

void InputThroughRoutes(benchmark::State& state) {
  BenchRig rig;
  MidiInputPort& input = *rig.devices.MidiInputs()[0];
  auto route = std::make_unique<MidiInputRoute>();
  route->outputPort = 0;
  route->inputTranspose = 12;
  route->thru = true;
  input.routes.push_back(std::move(route));
  MidiInputThread thread(rig.engine, rig.devices);
  thread.SetCapture(true);
  const std::vector<std::uint8_t> bytes = Performance();
  MidiInputEventRing& ring = rig.devices.InputRing();
  for (auto _ : state) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      thread.ParseByte(0, bytes[at]);
      if ((at & 255) == 0) {
        while (ring.Peek() != nullptr) ring.Pop();
      }
    }
    state.PauseTiming();
    while (ring.Peek() != nullptr) ring.Pop();
    rig.driver.Run(1);  // the sender plays out what was passed through
    rig.driver.outputs.back().sent.clear();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(InputThroughRoutes)->Unit(benchmark::kMicrosecond);

}  // namespace
