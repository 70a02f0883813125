#pragma once
// The hand-off from the cycle to its workers: the cycle moves the nodes
// that asked for a worker into a fixed array in one step and publishes
// their count; the workers and the cycle then claim them one by one with a
// compare-and-swap on one word (count and cursor), so nobody locks. A new
// batch is filled only after every node of the last one has finished.

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/streams/engine_cycle.h"

class WorkQueue {
 public:
  static constexpr std::int32_t kCapacity = 256;

  // Cycle thread, with the last batch finished: moves up to kCapacity
  // nodes off the front of `ready` (the rest stay for the next batch);
  // returns how many.
  std::int32_t Fill(CycleWorkList& ready) noexcept;
  // Any thread: the next unclaimed node, or null; `last` tells whether it
  // was the batch's last.
  CycleWork* Claim(bool& last) noexcept;
  bool IsEmpty() const noexcept;

 private:
  static constexpr std::uint64_t Word(std::uint32_t count, std::uint32_t cursor) noexcept {
    return std::uint64_t(count) << 32 | cursor;
  }

  std::array<CycleWork*, kCapacity> items_{};
  std::atomic<std::uint64_t> state_{0};  // count << 32 | cursor
};
