#pragma once
// The ring through which received MIDI reaches the recording: one writer
// (the MIDI input thread), one reader (the engine thread's capture). Slots
// are reused in place, so a slot keeps the SysEx bytes it last carried
// until it is written again; nothing is allocated for channel messages.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

struct MidiInputEvent {
  std::int64_t time = 0;  // engine microseconds
  std::int32_t portIndex = 0;  // in the device set's MIDI input list
  std::uint8_t status = 0;  // 0xF0 for SysEx
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;
  std::unique_ptr<std::uint8_t[]> sysEx;  // null for channel messages
  std::int64_t sysExLength = 0;
};

class MidiInputEventRing {
 public:
  static constexpr std::int32_t kCapacity = 500;

  // Writer. The next free slot, written in place before Publish; it is the
  // slot of the next event whether or not the ring is full.
  MidiInputEvent& NextSlot() noexcept { return slots_[write_.load(std::memory_order_relaxed)]; }
  // Advances the write index over the slot unless that would reach the
  // read index (full: the event is dropped and its slot reused). False when
  // dropped.
  bool Publish() noexcept;

  // Reader. Null when empty.
  MidiInputEvent* Peek() noexcept;
  void Pop() noexcept;
  // Drops everything unread.
  void DiscardUnread() noexcept { read_.store(write_.load(std::memory_order_acquire), std::memory_order_release); }

  std::int32_t Capacity() const noexcept { return kCapacity; }
  std::int32_t WriteIndex() const noexcept { return write_.load(std::memory_order_acquire); }
  std::int32_t ReadIndex() const noexcept { return read_.load(std::memory_order_acquire); }
  bool Empty() const noexcept { return WriteIndex() == ReadIndex(); }

 private:
  std::array<MidiInputEvent, kCapacity> slots_;
  std::atomic<std::int32_t> write_{0};
  std::atomic<std::int32_t> read_{0};
};
