#pragma once
// What a port needs of its hosted device while it prepares a block: the
// device's MIDI event list and the shared event pool behind it, its
// transport-reset requests and the transport sequence it saw last, and its
// parameters. Audio thread; nothing here may allocate, block or wait.

#include <cstdint>

#include "engine/messages/engine_message.h"

struct DeviceResetRequests {
  bool notesOff = false;
  bool controllersReset = false;
  bool soundOff = false;

  bool Any() const noexcept { return notesOff || controllersReset || soundOff; }
};

class DevicePortTarget {
 public:
  virtual ~DevicePortTarget() = default;

  virtual bool WantsMidi() const noexcept = 0;
  virtual bool IsFailed() const noexcept = 0;

  // Returns the pending requests and clears them.
  virtual DeviceResetRequests TakeResetRequests() noexcept = 0;
  virtual std::uint32_t TransportSequenceSeen() const noexcept = 0;
  virtual void SetTransportSequenceSeen(std::uint32_t sequence) noexcept = 0;

  // Empties the device's event list.
  virtual void ClearEvents() noexcept = 0;
  // Events of the shared pool handed out in this cycle.
  virtual std::int32_t SharedEventsUsed() const noexcept = 0;
  // Appends a MIDI event from the shared pool to the device's event list;
  // false (nothing appended) when the pool or the list is full.
  virtual bool AppendMidiEvent(std::int32_t deltaFrames, const MidiMessageBytes& bytes) noexcept = 0;

  // True while the user drags the parameter in the plug-in's editor.
  virtual bool IsParameterInEdit(std::int32_t index) const noexcept = 0;
  // Sets a parameter from a queued change (failing the device when the
  // plug-in throws).
  virtual void SetQueuedParameter(std::int32_t index, float value) noexcept = 0;
};
