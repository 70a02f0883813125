#pragma once
// The one object of the process that sends MIDI output at its due time. It
// ticks on the driver's periodic timer; the ports' writers never call the
// device: they fill packets (MmeMidiPort's output side) and submit them
// here. Committed packets are kept ordered by the due time of their next
// message, then by their submission serial, and each message goes out with
// a short or a long send once its time has come. The tick also hands the
// input ports' returned SysEx buffers back to their drivers.
//
// Locks: the outer lock comes first in every operation but the tick; the
// tick takes its own lock, the incoming lock and the pool lock with
// try-locks only, so it never waits (a busy lock only delays its work).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/lists/intrusive_list.h"
#include "devices/midi/midi_output_packet.h"

class MidiDriver;
class MmeMidiPort;
struct MidiSenderLinkTag {};

class MidiOutputSender {
 public:
  explicit MidiOutputSender(MidiDriver& driver);
  // Stops the timer (waiting for a running tick), frees every packet and
  // releases every SysEx buffer.
  ~MidiOutputSender();
  MidiOutputSender(const MidiOutputSender&) = delete;
  MidiOutputSender& operator=(const MidiOutputSender&) = delete;

  // The shared sender counts the ports that exist: the first one creates
  // and starts it (on its driver), the last one destroys it.
  static MidiOutputSender& AddUser(MidiDriver& driver);
  static void RemoveUser();

  // Starts the periodic tick at the driver's timer resolution.
  void Start();

  // A free packet, or a new one, cleared.
  MidiOutputPacket* TakePacket();
  // Hands a filled packet to the schedule; an empty one goes back to the
  // free list.
  void SubmitPacket(MmeMidiPort& port, MidiOutputPacket* packet);
  // Gives back a packet that will not be sent.
  void DiscardPacket(MidiOutputPacket* packet);
  // A header for `length` bytes of `data` (owned from here on), prepared on
  // the port's output and put at the end of the SysEx list; the oldest
  // buffer is reused when the device is done with it. Null when preparing
  // failed (the data is freed).
  SysExOutputBuffer* PrepareSysEx(MmeMidiPort& port, std::unique_ptr<std::uint8_t[]> data, std::uint32_t length);

  void AddInputPort(MmeMidiPort& port);
  // An input leaves the input list; an output's waiting packets go back to
  // the free list unsent and its SysEx buffers are released.
  void RemovePort(MmeMidiPort& port);
  // Whether a packet of the port waits to be sent.
  bool HasPacketsOf(const MmeMidiPort& port);

  // One tick of the timer.
  void OnTick();

  MidiDriver& Driver() const noexcept { return driver_; }
  std::uint32_t Period() const noexcept { return period_; }
  // For tests: the packets on the free list and the SysEx buffers kept.
  std::size_t FreePacketCount();
  std::size_t SysExBufferCount();

 private:
  using PacketList = IntrusiveList<MidiOutputPacket, MidiPacketTag>;
  using SysExList = IntrusiveList<SysExOutputBuffer, SysExBufferTag>;
  using PortList = IntrusiveList<MmeMidiPort, MidiSenderLinkTag>;

  void MergeIncoming();
  // Sends what is due; the answer is false when a device was not ready.
  void SendDue(std::uint32_t nowMs);
  // Moves the packet, whose next message changed, to its place after `from`.
  void MoveLater(MidiOutputPacket* packet, MidiOutputPacket* from);
  static void DeleteAll(PacketList& list);
  // Releases the buffer; data a device would not let go of is kept until
  // the sender ends, when every device is closed. Outer lock held.
  void ReleaseBuffer(SysExOutputBuffer& buffer);

  MidiDriver& driver_;
  std::uint32_t period_ = 1;
  std::mutex tickLock_;
  std::mutex poolLock_;
  std::mutex incomingLock_;
  std::mutex outerLock_;
  PortList inputPorts_;
  PacketList free_;
  PacketList scheduled_;
  PacketList finished_;
  PacketList incoming_;
  SysExList sysEx_;
  std::vector<std::unique_ptr<std::uint8_t[]>> abandoned_;
  std::atomic<bool> incomingWaits_{false};
  std::int32_t skipTicks_ = 0;
  std::uint32_t serial_ = 0;
};
