#pragma once
// The test ASIO driver: a driver object with the settings of the control
// table, which runs its own buffer-switch thread, plays a known signal into
// its inputs and keeps what its outputs are given. Compiled into the test
// driver DLL (windows tree) and into the host tests directly.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "devices/audio/asio/asio_driver_interface.h"
#include "tests/devices/asio/driver/test_asio_driver_control.h"
#include "tests/devices/asio/driver/test_driver_samples.h"

// The test driver's class id, which is also its interface id.
inline constexpr AsioGuid kTestAsioDriverClassId = {
    0x5a1c7e32, 0x9b4d, 0x4f7a, {0x8e, 0x21, 0x3c, 0x6d, 0x9f, 0x0b, 0x7a, 0x14}};

class TestAsioDriver final : public AsioDriver {
 public:
  TestAsioDriver();

  std::int32_t QueryInterface(const AsioGuid& id, void** object) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;
  AsioBool Init(void* systemReference) override;
  void GetDriverName(char name[32]) override;
  std::int32_t GetDriverVersion() override { return 7; }
  void GetErrorMessage(char message[124]) override;
  AsioError Start() override;
  AsioError Stop() override;
  AsioError GetChannels(std::int32_t* inputs, std::int32_t* outputs) override;
  AsioError GetLatencies(std::int32_t* input, std::int32_t* output) override;
  AsioError GetBufferSize(std::int32_t* smallest, std::int32_t* largest, std::int32_t* preferred,
                          std::int32_t* granularity) override;
  AsioError CanSampleRate(double rate) override;
  AsioError GetSampleRate(double* rate) override;
  AsioError SetSampleRate(double rate) override;
  AsioError GetClockSources(AsioClockSource* sources, std::int32_t* count) override;
  AsioError SetClockSource(std::int32_t reference) override;
  AsioError GetSamplePosition(AsioWide* position, AsioWide* systemTime) override;
  AsioError GetChannelInfo(AsioChannelInfo* info) override;
  AsioError CreateBuffers(AsioBufferInfo* buffers, std::int32_t count, std::int32_t frames,
                          AsioCallbacks* callbacks) override;
  AsioError DisposeBuffers() override;
  AsioError ControlPanel() override { return kAsioOk; }
  AsioError Future(std::int32_t, void*) override { return kAsioInvalidParameter; }
  AsioError OutputReady() override;

 private:
  ~TestAsioDriver();
  struct Buffer {
    bool input = false;
    std::int32_t channel = 0;
    std::int32_t type = 0;
    std::vector<std::uint8_t> halves[2];
  };
  void RunSwitches();
  void FillInputs(std::int32_t half, std::int64_t position);
  void CaptureOutputs(std::int32_t half);
  std::int32_t TypeOf(bool input, std::int32_t channel) const;

  std::atomic<std::uint32_t> references_{1};
  TestAsioDriverSettings settings_;
  double rate_ = 48000.0;
  std::int32_t currentClock_ = 0;
  std::vector<Buffer> buffers_;
  std::int32_t frames_ = 0;
  AsioCallbacks* callbacks_ = nullptr;
  bool timeInfo_ = false;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<std::int64_t> samplePosition_{0};
  std::atomic<std::int64_t> systemTime_{0};
};
