#pragma once
// The interfaces the engine has open: the MIDI inputs, the MIDI output
// queues (their place in the list is the port index routes and players
// use) and the audio devices, with the interface settings they were opened
// from, the ring that carries received MIDI to the recording, and the
// pause handshake that keeps the MIDI input thread off the ports while the
// engine thread reopens them.
//
// Open and CloseAll run on the engine thread; the lists change only while
// the MIDI input thread is paused or not running.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/platform/waitable_event.h"
#include "core/signals/signal.h"
#include "engine/devices/midi_input_event_ring.h"
#include "engine/playback/render/engine_device_set.h"
#include "engine/settings/interface_settings.h"

class AudioDevice;
class ControlSurfacePorts;
class EngineDeviceFailures;
class EngineDeviceSources;
class MidiInputPort;
class MidiPortQueue;

class EngineDevices : public EngineDeviceSet {
 public:
  // Neither is owned; `surfaces` may be null (no control-surface manager).
  explicit EngineDevices(EngineDeviceSources& sources, ControlSurfacePorts* surfaces = nullptr);
  ~EngineDevices() override;
  EngineDevices(const EngineDevices&) = delete;
  EngineDevices& operator=(const EngineDevices&) = delete;

  // Closes everything, then opens everything the settings name; whatever
  // cannot be opened is skipped and reported once (one interface by name,
  // several in a list).
  void Open();
  void CloseAll();

  // Pause handshake, engine side: asks the MIDI input thread to stay off
  // the ports and returns once it is paused (at once when no MIDI input
  // thread is attached), or false when `stopEvent` was set first.
  bool PauseMidiThread(WaitableEvent* stopEvent);
  void ResumeMidiThread();
  // MIDI input thread side.
  void AttachMidiThread(bool attached) noexcept { midiThreadAttached_.store(attached); }
  // The thread ended: a pause asked for meanwhile is answered.
  void DetachMidiThread() noexcept;
  bool PauseRequested() const noexcept { return pauseRequest_.load(std::memory_order_acquire); }
  // Tells the engine the thread is paused and waits for the resume, or for
  // `stopEvent`; false when stopped.
  bool WaitWhilePaused(WaitableEvent& stopEvent);

  InterfaceSettings settings;

  std::span<AudioDevice* const> AudioDevices() const noexcept override { return audioView_; }
  std::span<const std::unique_ptr<MidiInputPort>> MidiInputs() const noexcept override { return inputs_; }
  std::span<const std::unique_ptr<MidiPortQueue>> MidiOutputs() const noexcept override { return outputs_; }
  MidiInputEventRing& InputRing() noexcept { return ring_; }
  MidiInputEventRing* RecordingRing() noexcept override { return &ring_; }
  ControlSurfacePorts* Surfaces() const noexcept { return surfaces_; }

  bool DevicesMissing() const noexcept { return devicesMissing_; }
  std::uint8_t OpenMtcFrameRate() const noexcept { return openMtcFrameRate_; }
  std::uint8_t MtcFrameRate() const noexcept override { return openMtcFrameRate_; }
  const ChannelMaskBytes& OpenInputMask() const noexcept { return openInputMask_; }
  const ChannelMaskBytes& OpenOutputMask() const noexcept { return openOutputMask_; }
  std::int32_t OpenSampleRate() const noexcept { return openSampleRate_; }
  // The buffer size of the last opened audio device with output channels.
  std::int32_t OutputBufferSize() const noexcept override { return outputBufferSize_; }

  // Emitted when the devices-missing flag changes.
  Signal StateChanged;

 private:
  MidiInputPort* OpenInput(const std::wstring& name, bool ignoreDriverStamps, bool routing, EngineDeviceFailures& failures);
  MidiPortQueue* OpenOutput(const std::wstring& name, EngineDeviceFailures& failures);
  void OpenSurfacePorts(EngineDeviceFailures& failures);
  void OpenAudio(EngineDeviceFailures& failures);
  void TellSurfacesOutputsGo();

  EngineDeviceSources& sources_;
  ControlSurfacePorts* surfaces_;
  std::atomic<bool> pauseRequest_{false};
  std::atomic<bool> midiThreadAttached_{false};
  WaitableEvent midiPaused_{WaitableEvent::ResetMode::Auto};
  WaitableEvent midiResume_{WaitableEvent::ResetMode::Auto};
  bool devicesMissing_ = false;
  MidiInputEventRing ring_;
  std::vector<std::unique_ptr<MidiInputPort>> inputs_;
  std::vector<std::unique_ptr<MidiPortQueue>> outputs_;
  std::vector<std::unique_ptr<AudioDevice>> audio_;
  std::vector<AudioDevice*> audioView_;
  std::uint8_t openMtcFrameRate_ = kMtc24;
  ChannelMaskBytes openInputMask_ = AllChannelsMask();
  ChannelMaskBytes openOutputMask_ = AllChannelsMask();
  std::int32_t openSampleRate_ = 44100;
  std::int32_t outputBufferSize_ = 0;
};
