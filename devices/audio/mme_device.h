#pragma once
// What the MME input and output devices share: one direction of one wave
// device, opened with the best format of the search, and its ring of wave
// buffers.

#include <cstdint>
#include <string>

#include "devices/audio/audio_device.h"
#include "devices/audio/wave_buffer_ring.h"
#include "devices/audio/wave_driver.h"

class AudioStatusReport;
class WaitableEvent;

constexpr std::int32_t kMmeDefaultBufferFrames = 2048;

class MmeDevice : public AudioDevice {
 public:
  // Refused while the wave device is open, or when the device's direction
  // offers no channel or more than 128.
  bool SelectChannels(const ChannelMask& inputs, const ChannelMask& outputs) override;

  std::uint32_t DeviceNumber() const noexcept { return deviceNumber_; }
  bool IsInput() const noexcept { return direction_ == WaveDirection::Input; }
  // The bytes of one wave buffer: buffer frames × channels × sample bytes.
  std::uint32_t BufferBytes() const noexcept;

 protected:
  MmeDevice(WaveDriver& driver, WaveDirection direction, std::uint32_t deviceNumber, std::int32_t buffers,
            std::wstring displayName, std::wstring plainName, AudioStatusReport* report);

  // Opens the wave device with the first format of the search it takes and
  // settles the direction's bits and sample format; false when none works.
  bool OpenWave(const AudioCycle& cycle, WaitableEvent* doneEvent);
  // Resets and closes the wave device and releases the buffers, whatever
  // state Open reached.
  void ReleaseWave();

  WaveDriver& driver_;
  const WaveDirection direction_;
  const std::uint32_t deviceNumber_;
  WaveHandle handle_ = nullptr;
  WaveBufferRing ring_;
  std::int32_t current_ = 0;
  AudioStatusReport* report_;
};
