#include "devices/hosting/parameter_change_queue.h"

ParameterChangeQueue::ParameterChangeQueue() noexcept {
  for (std::uint32_t i = 0; i < kCells; ++i) cells_[i].sequence.store(i, std::memory_order_relaxed);
}

bool ParameterChangeQueue::TryPush(const ParameterChange& change) noexcept {
  std::uint32_t position = enqueue_.load(std::memory_order_relaxed);
  for (;;) {
    Cell& cell = cells_[position & kMask];
    const std::uint32_t sequence = cell.sequence.load(std::memory_order_acquire);
    const auto difference = static_cast<std::int32_t>(sequence - position);
    if (difference == 0) {
      if (enqueue_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
        cell.change = change;
        cell.sequence.store(position + 1, std::memory_order_release);
        return true;
      }
    } else if (difference < 0) {
      return false;
    } else {
      position = enqueue_.load(std::memory_order_relaxed);
    }
  }
}

void ParameterChangeQueue::PushDroppingOldest(const ParameterChange& change) noexcept {
  while (!TryPush(change)) {
    ParameterChange dropped;
    Pop(dropped);
  }
}

bool ParameterChangeQueue::Pop(ParameterChange& change) noexcept {
  std::uint32_t position = dequeue_.load(std::memory_order_relaxed);
  for (;;) {
    Cell& cell = cells_[position & kMask];
    const std::uint32_t sequence = cell.sequence.load(std::memory_order_acquire);
    const auto difference = static_cast<std::int32_t>(sequence - (position + 1));
    if (difference == 0) {
      if (dequeue_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
        change = cell.change;
        cell.sequence.store(position + kMask + 1, std::memory_order_release);
        return true;
      }
    } else if (difference < 0) {
      return false;
    } else {
      position = dequeue_.load(std::memory_order_relaxed);
    }
  }
}
