// The ASIO device's own share of each buffer, as a percentage of the
// buffer's period at 48 kHz (goal: under 1 % at 64 frames): the buffer
// switch callback with an empty engine cycle (reading the driver's time
// record, the position and gap checks, the output-ready call), and, on its
// own, the conversions that ReadInput and WriteOutput run inside the cycle,
// stereo in and out, for float32 and left-justified 24-bit drivers.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "devices/audio/asio/asio_device.h"
#include "devices/audio/asio/asio_driver_list.h"
#include "devices/audio/asio/asio_driver_registry.h"
#include "devices/audio/asio/asio_host.h"
#include "devices/audio/audio_manager.h"
#include "devices/audio/audio_status_report.h"
#include "engine/streams/audio_block.h"
#include "tests/devices/asio/driver/test_asio_driver.h"

namespace {

constexpr double kRate = 48000.0;

class OneTestDriver final : public AsioDriverRegistry {
 public:
  std::int32_t Count() override { return 1; }
  bool Name(std::int32_t index, std::size_t, std::string& name) override {
    name = "Bench";
    return index == 0;
  }
  AsioDriver* Create(const std::string&) override { return new TestAsioDriver(); }
};

// A stereo device on the test driver, opened but not started: the
// benchmark plays the driver's part and calls the buffer switch itself.
struct StereoDevice {
  StereoDevice(std::int32_t frames, std::int32_t type, AudioCycle cycle) {
    TestAsioDriverSettings s;
    s.preferredBuffer = frames;
    for (std::int32_t c = 0; c < 2; ++c) s.inputTypes[c] = s.outputTypes[c] = type;
    TestAsioDriverControlTable()->configure(&s);
    ChannelMask stereo = ChannelMask::FirstChannels(2);
    device = std::make_unique<AsioDevice>(list, 0, nullptr, &report);
    cycle.sampleRate = kRate;
    ready = device->SelectChannels(stereo, stereo) && device->Open(cycle);
  }
  OneTestDriver registry;
  AsioHost host{registry};
  AsioDriverList list{host, AsioTrace(), AudioManager::StandardRates()};
  AudioStatusReport report;
  std::unique_ptr<AsioDevice> device;
  bool ready = false;
};

struct StereoBlock {
  explicit StereoBlock(std::int32_t frames) : samples(std::size_t(frames) * 2, 0.25f) {
    block.frames = frames;
    block.channels = 2;
    block.format = kFloat32;
    block.bytesPerSample = 4;
    block.channelStride = std::uint32_t(frames) * 4;
    block.data = samples.data();
    block.silent = 0;
  }
  std::vector<float> samples;
  AudioBlock block;
};

double PeriodNanos(std::int32_t frames) { return 1e9 * double(frames) / kRate; }

template <class Body>
void MeasureShare(benchmark::State& state, std::int32_t frames, Body body) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const double nanos = double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now() - start)
                                  .count()) /
                       double(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["percent_of_period"] = 100.0 * nanos / PeriodNanos(frames);
}

void BM_BufferSwitchOutsideTheCycle(benchmark::State& state) {
  const std::int32_t frames = std::int32_t(state.range(0));
  AudioCycle empty;
  empty.process = [](void*, std::int32_t) noexcept {};
  StereoDevice stereo(frames, kAsioFloat32Lsb, empty);
  if (!stereo.ready) {
    state.SkipWithError("the device did not open");
    return;
  }
  AsioTime time;
  time.timeInfo.flags = kAsioSystemTimeValid | kAsioSamplePositionValid | kAsioSampleRateValid;
  time.timeInfo.sampleRate = kRate;
  std::int64_t position = 0;
  std::int32_t half = 0;
  MeasureShare(state, frames, [&] {
    time.timeInfo.samplePosition = AsioWide::Of(position);
    time.timeInfo.systemTime = AsioWide::Of(position * 20833);
    AsioDevice::OnBufferSwitchTimeInfo(&time, half, 1);
    half ^= 1;
    position += frames;
  });
}
BENCHMARK(BM_BufferSwitchOutsideTheCycle)->Arg(32)->Arg(64)->Arg(256);

void BM_ReadAndWriteStereo(benchmark::State& state) {
  const std::int32_t frames = std::int32_t(state.range(0));
  const std::int32_t type = std::int32_t(state.range(1));
  StereoDevice stereo(frames, type, AudioCycle{});
  if (!stereo.ready) {
    state.SkipWithError("the device did not open");
    return;
  }
  AsioTime time;
  AsioDevice::OnBufferSwitchTimeInfo(&time, 0, 1);  // the device's current half
  StereoBlock block(frames);
  MeasureShare(state, frames, [&] {
    stereo.device->ReadInput(block.block);
    stereo.device->WriteOutput(block.block);
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_ReadAndWriteStereo)
    ->ArgsProduct({{32, 64, 256}, {kAsioFloat32Lsb, kAsioInt32Lsb24, kAsioInt32Msb}});

}  // namespace
