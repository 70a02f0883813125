#pragma once
// The MIDI events a plug-in sends, on their way to the engine: a ring of 256
// cells with one producer at a time and one consumer.
//
// The producer never touches the read position. When the ring is full it
// writes over the oldest cell; the consumer notices that it was lapped and
// skips what was lost, and a cell that was overwritten while it read it is
// read again from its new place (each cell carries a stamp written before
// and after its data). A second thread that tries to produce while another
// one is writing drops its event instead of racing it.

#include <atomic>
#include <cstdint>

struct OutputEvent {
  std::int64_t time = 0;  // samples
  std::uint8_t zero = 0;  // a ReWire device's bus; 0 from plug-ins
  std::uint8_t status = 0;
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;
};

class OutputEventQueue {
 public:
  static constexpr std::uint32_t kCells = 256;

  // Any thread; false when another thread is producing at this moment.
  bool Push(const OutputEvent& event) noexcept;
  // The consumer's thread only.
  bool Pop(OutputEvent& event) noexcept;

 private:
  struct Cell {
    std::atomic<std::uint64_t> stamp{0};  // 2 × (position + 1) when complete, odd while written
    std::atomic<std::int64_t> time{0};
    std::atomic<std::uint32_t> bytes{0};
  };
  static constexpr std::uint64_t kMask = kCells - 1;

  Cell cells_[kCells];
  alignas(64) std::atomic<std::uint64_t> write_{0};
  std::atomic<bool> producing_{false};
  alignas(64) std::uint64_t read_ = 0;
};
