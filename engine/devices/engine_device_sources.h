#pragma once
// Where the engine's device set gets its interfaces from and where it
// tells the user what it could not open: the program makes MIDI ports on
// the system's multimedia driver and audio devices through the audio
// manager's ASIO and MME lists; tests give sources that fail on demand.

#include <memory>
#include <string>

class AudioDevice;
class MmeMidiPort;

class EngineDeviceSources {
 public:
  virtual ~EngineDeviceSources() = default;

  // A port of the direction (MmeMidiPort::kInput or kOutput), not opened.
  virtual std::unique_ptr<MmeMidiPort> MakeMidiPort(std::int32_t direction, const std::wstring& name) = 0;
  // The audio device of the interface name (ASIO first, then MME), or none.
  virtual std::unique_ptr<AudioDevice> MakeAudioDevice(const std::wstring& name) = 0;
  // One message box for the user (the application's message queue).
  virtual void ReportFailure(const std::wstring& message) = 0;
};
