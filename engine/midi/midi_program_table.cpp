/*
 * Passes program changes from one producer to one consumer through a ring without locks: Push
 * publishes a filled slot with the write index, Front looks at the oldest, and Pop gives the slot
 * back.
 */
#include "engine/midi/midi_program_table.h"

bool MidiProgramTable::Push(std::int64_t time, std::uint8_t program, std::uint8_t bankMsb,
                            std::uint8_t bankLsb) noexcept {
  const std::int32_t write = write_.load(std::memory_order_relaxed);
  const std::int32_t next = (write + 1) % kCapacity;
  if (next == read_.load(std::memory_order_acquire)) return false;
  ProgramChangeEntry& entry = entries_[write];
  entry.time = time;
  entry.program.store(program, std::memory_order_relaxed);
  entry.bankMsb = bankMsb;
  entry.bankLsb = bankLsb;
  write_.store(next, std::memory_order_release);
  return true;
}

void MidiProgramTable::CancelAll() noexcept {
  // The indices do not move: cancelled entries keep their slots until they are popped.
  for (ProgramChangeEntry& entry : entries_) entry.program.store(kNoMidiValue, std::memory_order_relaxed);
}

const ProgramChangeEntry* MidiProgramTable::Front() const noexcept {
  const std::int32_t read = read_.load(std::memory_order_relaxed);
  return read == write_.load(std::memory_order_acquire) ? nullptr : &entries_[read];
}

// Call only after Front returned an entry; on an empty table the read index would pass the write
// index and nine stale slots would seem to be waiting.
void MidiProgramTable::Pop() noexcept {
  const std::int32_t read = read_.load(std::memory_order_relaxed);
  read_.store((read + 1) % kCapacity, std::memory_order_release);
}
