#pragma once
// The program's device set as the playback engine drives it: the MIDI and
// audio interfaces opened from the interface settings through the system's
// drivers, the MIDI input thread that reads them, and failure messages
// handed to the application's message queue.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/devices/engine_devices.h"
#include "engine/devices/midi_input_thread.h"
#include "engine/devices/system_device_sources.h"
#include "engine/playback/engine_device_control.h"
#include "engine/playback/playback_engine_midi_link.h"

class ControlSurfacePorts;
class PlaybackEngine;

class ProgramEngineDevices final : public EngineDeviceControl {
 public:
  using MessageSink = std::function<void(const std::wstring&)>;
  // Whether the interfaces may be opened now.
  using OpenGate = std::function<bool()>;

  // The surfaces (none: no surface ports) get ports of their own.
  ProgramEngineDevices(PlaybackEngine& engine, MessageSink sink, OpenGate mayOpen,
                       ControlSurfacePorts* surfaces = nullptr);
  ~ProgramEngineDevices() override;

  // The MIDI input thread runs from the engine's start to its stop.
  bool StartInputThread() { return inputThread_.Start(); }
  void StopInputThread() { inputThread_.Stop(); }
  // When MIDI last came in and went out, for the MIDI indicator.
  const MidiInputThread& InputThread() const noexcept { return inputThread_; }

  std::span<AudioDevice* const> AudioDevices() const noexcept override { return devices_.AudioDevices(); }
  std::span<const std::unique_ptr<MidiInputPort>> MidiInputs() const noexcept override {
    return devices_.MidiInputs();
  }
  std::span<const std::unique_ptr<MidiPortQueue>> MidiOutputs() const noexcept override {
    return devices_.MidiOutputs();
  }
  std::int32_t OutputBufferSize() const noexcept override { return devices_.OutputBufferSize(); }

  void CloseAll() override;
  void AssignSettings(const InterfaceSettings& settings) override { devices_.settings = settings; }
  bool MayOpen() const override { return !mayOpen_ || mayOpen_(); }
  void Open() override;
  std::int32_t ConfiguredSampleRate() const override { return devices_.settings.defaultSampleRate; }
  void ReportMessage(const std::wstring& text) override {
    if (sink_) sink_(text);
  }
  std::span<MidiPortQueue* const> PortQueues() const noexcept override { return queues_; }
  void DropUnreadInput() noexcept override { devices_.InputRing().DiscardUnread(); }
  bool PauseInput() override;
  void ResumeInput() override { devices_.ResumeMidiThread(); }
  void SetInputFast(bool fast) noexcept override;
  void SetInputCapture(bool capture) noexcept override;

 private:
  PlaybackEngine& engine_;
  MessageSink sink_;
  OpenGate mayOpen_;
  SystemDeviceSources sources_;
  EngineDevices devices_;
  PlaybackEngineMidiLink midiLink_;
  MidiInputThread inputThread_;
  std::vector<MidiPortQueue*> queues_;
};
