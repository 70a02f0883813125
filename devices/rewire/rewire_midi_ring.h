#pragma once
// The MIDI a ReWire device sends back, on its way to the engine: 1024 cells
// with one writer (the drive) and one reader. The writer never waits: when
// it catches up with the reader it sets the overflow flag, and the reader
// then skips to the oldest cell that survived.

#include <atomic>
#include <cstdint>

struct ReWireMidiCell {
  std::int64_t time = 0;  // samples
  std::uint8_t bus = 0;
  std::uint8_t status = 0;
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;
};

class ReWireMidiRing {
 public:
  static constexpr std::uint32_t kCells = 1024;

  // The writer's thread.
  void Push(const ReWireMidiCell& cell) noexcept;
  // The reader's thread; false when the ring is empty.
  bool Pop(ReWireMidiCell& cell) noexcept;
  // Forgets every cell (no drive and no pop may run).
  void Clear() noexcept;

 private:
  ReWireMidiCell cells_[kCells];
  std::atomic<std::uint32_t> write_{0};
  std::atomic<std::uint32_t> read_{0};
  std::atomic<bool> overflow_{false};
};
