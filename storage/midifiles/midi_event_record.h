#pragma once
// The small MIDI event records a Standard MIDI File export collects for one
// track chunk, and the time-ordered list that holds them.

#include <cstdint>
#include <span>
#include <vector>

inline constexpr std::uint8_t kNoMidiData = 0xFF;

// A byte block (a complete meta event FF type ... or a SysEx message F0 ...)
// or a channel message. A status below 0x80 is a parameter kind (14-bit
// controller, RPN or NRPN) that the writer expands into controllers.
struct MidiEventRecord {
  std::int64_t time = 0;  // in the sequence's units
  std::vector<std::uint8_t> block;
  std::uint8_t status = 0;
  std::uint8_t data1 = kNoMidiData;
  std::uint8_t data2 = kNoMidiData;
  std::int32_t number = 0;  // controller pair, RPN or NRPN number

  bool IsBlock() const noexcept { return !block.empty(); }
};

// Records in the order of their times; records of equal time keep the order
// in which they were made. Records given back by Clear are reused.
class MidiEventList {
 public:
  MidiEventRecord& Add(std::int64_t time);
  MidiEventRecord& AddMessage(std::int64_t time, std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
  // An empty block adds nothing.
  void AddBlock(std::int64_t time, std::span<const std::uint8_t> bytes);
  // The records sorted by time (stable).
  std::span<MidiEventRecord* const> Ordered();
  void Clear();
  bool Empty() const noexcept { return used_ == 0; }

 private:
  std::vector<MidiEventRecord> records_;  // the first used_ are in the list
  std::size_t used_ = 0;
  std::vector<MidiEventRecord*> order_;
};
