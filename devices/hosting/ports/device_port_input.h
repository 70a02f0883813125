#pragma once
// The block input of a hosted device's port: once per cycle it applies the
// transport-reset rules and turns the parameter changes and MIDI messages
// posted to the port (the events list of its message queue) that fall into
// the block into parameter calls and MIDI events of the device.
//
// Reset rules, when the transport is before its stage 2: nothing happens
// while no request is pending and the transport sequence is the one the
// device saw last. Otherwise all notes off (controller 123) and all sound
// off (120) are due after a sound-off request or when the device had seen
// a sequence before; else all notes off alone after a notes-off request;
// reset all controllers (121) after its request. A device that wants MIDI
// gets them on all 16 channels (123, 121, 120 per channel) while the shared
// pool has room. When notes go off, the items due before the block start
// are dropped, except note-offs.
//
// Audio thread (the thread that drains the queue); allocates nothing.

#include <cstdint>

#include "devices/hosting/ports/device_port_target.h"
#include "engine/messages/engine_message.h"
#include "engine/streams/engine_cycle.h"

struct PortBlock {
  std::uint32_t cycle = 0;
  std::int64_t start = 0;
  std::int32_t frames = 0;
  const CycleTransport* transport = nullptr;  // null: no transport record
};

class DevicePortInput {
 public:
  // Reset messages are added only while fewer shared events are in use.
  static constexpr std::int32_t kResetPoolLimit = 2000;

  // False (nothing done) when this cycle was prepared already.
  bool PrepareCycle(const PortBlock& block, EngineMessageList& events, DevicePortTarget& device) noexcept;
  // The next cycle is prepared whatever its number (a port connected anew).
  void ForgetCycle() noexcept { prepared_ = false; }

 private:
  void ApplyResetRules(const PortBlock& block, EngineMessageList& events, DevicePortTarget& device) noexcept;
  void TakeDueItems(const PortBlock& block, EngineMessageList& events, DevicePortTarget& device) noexcept;

  bool prepared_ = false;
  std::uint32_t lastCycle_ = 0;
};

// Note-offs: status 0x80-0x8F, or a note-on of velocity 0.
constexpr bool IsMidiNoteOff(const MidiMessageBytes& m) noexcept {
  return (m.status & 0xF0) == 0x80 || ((m.status & 0xF0) == 0x90 && m.data2 == 0);
}
