#pragma once
// The pending program changes of one channel of a port: a ring of 10 (one
// slot kept free) that the engine thread fills and the MIDI output pump
// empties.

#include <atomic>
#include <cstdint>

#include "engine/midi/midi_port_entry.h"

class MidiProgramTable {
 public:
  static constexpr std::int32_t kCapacity = 10;

  // Producer. False, queueing nothing, when the table is full.
  bool Push(std::int64_t time, std::uint8_t program, std::uint8_t bankMsb, std::uint8_t bankLsb) noexcept;
  // Cancels every entry (program 255); the pump drops them.
  void CancelAll() noexcept;

  // Consumer: the oldest waiting entry, or null; Pop moves past it.
  const ProgramChangeEntry* Front() const noexcept;
  void Pop() noexcept;

 private:
  ProgramChangeEntry entries_[kCapacity];
  std::atomic<std::int32_t> write_{0};
  std::atomic<std::int32_t> read_{0};
};
