#include "devices/hosting/output_event_queue.h"

bool OutputEventQueue::Push(const OutputEvent& event) noexcept {
  if (producing_.exchange(true, std::memory_order_acquire)) return false;
  const std::uint64_t position = write_.load(std::memory_order_relaxed);
  Cell& cell = cells_[position & kMask];
  cell.stamp.store(2 * position + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  cell.time.store(event.time, std::memory_order_relaxed);
  cell.bytes.store(std::uint32_t(event.status) | std::uint32_t(event.data1) << 8 | std::uint32_t(event.data2) << 16,
                   std::memory_order_relaxed);
  cell.stamp.store(2 * (position + 1), std::memory_order_release);
  write_.store(position + 1, std::memory_order_release);
  producing_.store(false, std::memory_order_release);
  return true;
}

bool OutputEventQueue::Pop(OutputEvent& event) noexcept {
  for (;;) {
    const std::uint64_t written = write_.load(std::memory_order_acquire);
    if (read_ == written) return false;
    if (written - read_ > kCells) read_ = written - kCells;  // lapped: the oldest are gone
    const Cell& cell = cells_[read_ & kMask];
    const std::uint64_t expected = 2 * (read_ + 1);
    const std::uint64_t before = cell.stamp.load(std::memory_order_acquire);
    const std::int64_t time = cell.time.load(std::memory_order_relaxed);
    const std::uint32_t bytes = cell.bytes.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    const std::uint64_t after = cell.stamp.load(std::memory_order_relaxed);
    if (before != expected || after != expected) {
      // The producer wrote over this cell meanwhile; its event is lost.
      if (before > expected || after > expected) ++read_;
      continue;
    }
    event.time = time;
    event.zero = 0;
    event.status = std::uint8_t(bytes);
    event.data1 = std::uint8_t(bytes >> 8);
    event.data2 = std::uint8_t(bytes >> 16);
    ++read_;
    return true;
  }
}
