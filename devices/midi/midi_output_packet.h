#pragma once
// Output on its way to a MIDI device: packets of up to 20 time-stamped
// messages, and the SysEx buffers their long messages point to. Both are
// recycled through the sender's lists.

#include <cstdint>
#include <memory>

#include "core/lists/intrusive_list.h"
#include "devices/midi/midi_driver.h"

class MmeMidiPort;
struct SysExOutputBuffer;

struct MidiPacketTag {};
struct SysExBufferTag {};

// Kinds of a packet's message: the length of a short message, or SysEx.
constexpr std::uint16_t kMidiOutputSysEx = 8;

struct MidiOutputMessage {
  std::int64_t due = 0;  // microseconds of the millisecond clock; 0 = at once
  std::uint16_t kind = 0;
  std::uint8_t status = 0;
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;
  SysExOutputBuffer* sysEx = nullptr;

  std::uint32_t Packed() const noexcept { return status | std::uint32_t(data1) << 8 | std::uint32_t(data2) << 16; }
};

// Messages in non-decreasing due-time order.
struct MidiOutputPacket : ListNode<MidiPacketTag> {
  static constexpr std::uint32_t kCapacity = 20;

  MmeMidiPort* port = nullptr;
  std::uint32_t serial = 0;
  std::uint32_t count = 0;
  std::uint32_t next = 0;
  MidiOutputMessage messages[kCapacity];

  bool IsFull() const noexcept { return count == kCapacity; }
  std::int64_t NextDue() const noexcept { return messages[next].due; }
  std::int64_t LastDue() const noexcept { return messages[count - 1].due; }
};

// The header of one long message and the data it owns. The port is set
// while the header is prepared on that port's output.
struct SysExOutputBuffer : ListNode<SysExBufferTag> {
  MmeMidiPort* port = nullptr;
  MidiBuffer header;
  std::unique_ptr<std::uint8_t[]> data;

  // Unprepares the header on its port (waiting a little while the device
  // still plays it), forgets the port and frees the data. A device that
  // keeps playing it past the wait keeps the data: it is handed back, to
  // be freed once the device is closed.
  [[nodiscard]] std::unique_ptr<std::uint8_t[]> Release(MidiDriver& driver);
};
