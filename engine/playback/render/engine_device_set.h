#pragma once
// What the render core uses of the playback engine's device set: the audio
// devices it opened, in device-list order, and the MIDI inputs and output
// queues (none for a set without MIDI).

#include <cstdint>
#include <memory>
#include <span>

class AudioDevice;
class MidiInputEventRing;
class MidiInputPort;
class MidiPortQueue;

class EngineDeviceSet {
 public:
  virtual ~EngineDeviceSet() = default;
  virtual std::span<AudioDevice* const> AudioDevices() const noexcept = 0;
  virtual std::span<const std::unique_ptr<MidiInputPort>> MidiInputs() const noexcept { return {}; }
  virtual std::span<const std::unique_ptr<MidiPortQueue>> MidiOutputs() const noexcept { return {}; }
  // The buffer size of the last audio device with outputs (0 without).
  virtual std::int32_t OutputBufferSize() const noexcept { return 0; }
  // The ring through which the MIDI input thread hands received messages to
  // the recording (none for a set without MIDI).
  virtual MidiInputEventRing* RecordingRing() noexcept { return nullptr; }
  // The MTC rate code of the open outputs: 0 for 24, 1 for 25, 2 for 29.97
  // (drop frame), 3 for 30 frames per second.
  virtual std::uint8_t MtcFrameRate() const noexcept { return 3; }
};
