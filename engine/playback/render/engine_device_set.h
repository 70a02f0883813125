#pragma once
// What the render core uses of the playback engine's device set: the audio
// devices it opened, in device-list order.

#include <span>

class AudioDevice;

class EngineDeviceSet {
 public:
  virtual ~EngineDeviceSet() = default;
  virtual std::span<AudioDevice* const> AudioDevices() const noexcept = 0;
};
