#pragma once
// The audio device of one ASIO driver, serving both directions: the engine
// uses the same object as its input and its output device. It has no
// thread of its own: the driver calls back once per buffer on its own
// thread, and that callback runs the engine's cycle.
//
// A process works with one loaded driver (AsioHost): the device whose
// SelectChannels loaded it is the only one that talks to it and the only
// one that lets it go; a second device finds no driver to load.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/platform/clock.h"
#include "devices/audio/asio/asio_calls.h"
#include "devices/audio/asio/asio_driver_interface.h"
#include "devices/audio/audio_device.h"

class AsioDriverList;
class AudioStatusReport;
struct AsioSampleLayout;

constexpr std::int32_t kMaxAsioBuffers = 256;
// The largest buffer a device streams with (over a second at 48 kHz).
constexpr std::int32_t kMaxAsioBufferFrames = 65536;

class AsioDevice final : public AudioDevice {
 public:
  AsioDevice(AsioDriverList& list, std::int32_t entry, void* systemReference, AudioStatusReport* report);
  // Closes the device and releases the driver when this device loaded it.
  ~AsioDevice() override;

  bool Open(const AudioCycle& cycle) override;
  bool Start() override;
  void Close() override;
  bool ReadInput(const AudioBlock& block) override;
  void WriteOutput(const AudioBlock& block) override;
  bool SelectChannels(const ChannelMask& inputs, const ChannelMask& outputs) override;
  bool SetClockSource(std::int32_t index) override;
  void UpdateLatencies() override;

  // Creates the driver's buffers for the buffer list (once; Open calls it).
  bool CreateBuffers();

  // The driver's callbacks; they work on the active device (the last one
  // whose SelectChannels initialised its driver) and do nothing without one.
  static void OnBufferSwitch(std::int32_t half, AsioBool directProcess) noexcept;
  static AsioTime* OnBufferSwitchTimeInfo(AsioTime* time, std::int32_t half, AsioBool directProcess) noexcept;
  static void OnSampleRateDidChange(double rate) noexcept;
  static std::int32_t OnAsioMessage(std::int32_t selector, std::int32_t value, void* message,
                                    double* option) noexcept;
  static AsioDevice* Active() noexcept;

  // The millisecond clock that stamps a buffer the driver gives no system
  // time for: the engine clock's, MillisecondTime64, unless a test sets
  // its own (to reach times past the 32-bit clock's wrap).
  using MillisecondSource = std::int64_t (*)() noexcept;
  void SetMillisecondSource(MillisecondSource source) noexcept { clock_ = source; }

  std::int32_t BufferIndex() const noexcept { return bufferIndex_; }
  std::int32_t InputBuffers() const noexcept { return inputBuffers_; }
  std::int32_t OutputBuffers() const noexcept { return outputBuffers_; }
  const AsioBufferInfo& BufferRecord(std::int32_t i) const { return buffers_[i]; }
  const AsioChannelInfo& ChannelRecord(std::int32_t i) const { return channels_[i]; }
  bool DriverLoaded() const noexcept { return driverLoaded_; }
  bool OutputReadySupported() const noexcept { return outputReady_; }
  const AsioBufferSizes& BufferSizes() const noexcept { return sizes_; }
  const AsioDriverInfo& DriverInfo() const noexcept { return info_; }

 private:
  static std::atomic<AsioDevice*>& ActiveDeviceSlot() noexcept;
  // The clock source and rate steps of Open; false ends Open.
  bool SettleClockAndRate();
  void ProcessBuffer() noexcept;
  void RecordGap(std::int32_t gap) noexcept;
  void ZeroOutputs(std::int32_t firstHalf, std::int32_t lastHalf) noexcept;

  AsioDriverList& list_;
  const std::int32_t entry_;
  AudioStatusReport* const report_;
  AsioDriverInfo info_;
  AsioCallbacks callbacks_;
  AsioCalls calls_;
  AsioDriver* driver_ = nullptr;
  AsioBufferSizes sizes_;
  bool outputReady_ = false;
  std::int32_t inputBuffers_ = 0;
  std::int32_t outputBuffers_ = 0;
  AsioBufferInfo buffers_[kMaxAsioBuffers];
  AsioChannelInfo channels_[kMaxAsioBuffers];
  // The layout of each record's sample type, null when it is not handled.
  const AsioSampleLayout* layouts_[kMaxAsioBuffers] = {};
  std::int32_t bufferIndex_ = -1;
  AsioTime time_;
  bool driverLoaded_ = false;
  bool buffersCreated_ = false;
  MillisecondSource clock_ = &MillisecondTime64;
};

// The device of the driver named exactly so, or none.
std::unique_ptr<AudioDevice> CreateAsioDevice(AsioDriverList& list, const std::wstring& name, void* systemReference,
                                              AudioStatusReport* report = nullptr);
