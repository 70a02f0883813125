/*
 * Hands MIDI cells from one writer to one reader without a lock: Push stores the cell before it
 * publishes the write index, and only Pop moves the read index, also after an overflow.
 */
#include "devices/rewire/rewire_midi_ring.h"

void ReWireMidiRing::Push(const ReWireMidiCell& cell) noexcept {
  const std::uint32_t at = write_.load(std::memory_order_relaxed);
  cells_[at] = cell;
  const std::uint32_t next = (at + 1) % kCells;
  write_.store(next, std::memory_order_release);
  // Equal indexes would read as an empty ring; the flag marks it as full.
  if (next == read_.load(std::memory_order_acquire)) overflow_.store(true, std::memory_order_release);
}

bool ReWireMidiRing::Pop(ReWireMidiCell& cell) noexcept {
  for (;;) {
    // With the write index at 5, reading resumes at 6, the oldest of 1023 remaining cells. Another
    // overflow meanwhile repeats the skip.
    while (overflow_.exchange(false, std::memory_order_acq_rel))
      read_.store((write_.load(std::memory_order_acquire) + 1) % kCells, std::memory_order_release);
    const std::uint32_t at = read_.load(std::memory_order_relaxed);
    if (at == write_.load(std::memory_order_acquire)) return false;
    cell = cells_[at];
    read_.store((at + 1) % kCells, std::memory_order_release);
    // A writer that lapped the ring while the cell was copied: skip again.
    if (!overflow_.load(std::memory_order_acquire)) return true;
  }
}

void ReWireMidiRing::Clear() noexcept {
  write_.store(0, std::memory_order_relaxed);
  read_.store(0, std::memory_order_relaxed);
  overflow_.store(false, std::memory_order_relaxed);
}
