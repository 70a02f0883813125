#pragma once
// What the playback engine asks of its device set and of the MIDI input
// thread beyond the audio devices the render core opens: closing and
// opening every interface from the settings, the MIDI output queues, the
// unread MIDI input, the pause handshake around a reopen, and the input
// thread's fast-poll and capture switches.

#include <cstdint>
#include <span>
#include <string>

#include "engine/playback/render/engine_device_set.h"

class MidiPortQueue;
struct InterfaceSettings;

class EngineDeviceControl : public EngineDeviceSet {
 public:
  // Closes every interface.
  virtual void CloseAll() = 0;
  // Takes over the interface settings (a copy).
  virtual void AssignSettings(const InterfaceSettings& settings) = 0;
  // Whether the interfaces may be opened now: drivers are kept while the
  // application is inactive only when it is told not to release them.
  virtual bool MayOpen() const = 0;
  // Opens the interfaces of the settings; failures are reported by the set.
  virtual void Open() = 0;
  // The sample rate the settings ask for.
  virtual std::int32_t ConfiguredSampleRate() const = 0;

  // A message for the user, to the application's message queue.
  virtual void ReportMessage(const std::wstring& text) = 0;

  virtual std::span<MidiPortQueue* const> PortQueues() const noexcept = 0;
  // Unread MIDI input is dropped (the ring's read index jumps to its write
  // index).
  virtual void DropUnreadInput() noexcept = 0;

  // The pause handshake: the engine asks for a pause and waits until the
  // input thread has paused (true), or until the engine stops (false);
  // Resume clears the request and lets the input thread go on.
  virtual bool PauseInput() = 0;
  virtual void ResumeInput() = 0;

  // The input thread polls fast while the transport runs; the capture flag
  // makes it collect input for recording. Both wake the input thread.
  virtual void SetInputFast(bool fast) noexcept = 0;
  virtual void SetInputCapture(bool capture) noexcept = 0;
};
