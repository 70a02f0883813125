#pragma once
// The plug-in's parameter reports on their way to the engine: a bounded
// lock-free ring for any number of producers and consumers (each cell
// carries a sequence number that says whose turn it is).

#include <atomic>
#include <cstdint>

enum ParameterChangeKind : std::int32_t {
  kParameterBeginEdit = 0,
  kParameterValueChange = 1,
  kParameterEndEdit = 2,
};

struct ParameterChange {
  std::int32_t time = 0;  // milliseconds of the multimedia clock
  std::int32_t index = 0;
  std::int32_t kind = kParameterValueChange;
  float value = 0.0f;
};

class ParameterChangeQueue {
 public:
  static constexpr std::uint32_t kCells = 256;

  ParameterChangeQueue() noexcept;

  // False when the ring is full.
  bool TryPush(const ParameterChange& change) noexcept;
  // Pushes, dropping the oldest entries while the ring is full, so that the
  // newest change always gets in.
  void PushDroppingOldest(const ParameterChange& change) noexcept;
  bool Pop(ParameterChange& change) noexcept;

 private:
  struct Cell {
    std::atomic<std::uint32_t> sequence{0};
    ParameterChange change;
  };
  static constexpr std::uint32_t kMask = kCells - 1;

  Cell cells_[kCells];
  alignas(64) std::atomic<std::uint32_t> enqueue_{0};
  alignas(64) std::atomic<std::uint32_t> dequeue_{0};
};
