#include "engine/cycle/work_queue.h"

std::int32_t WorkQueue::Fill(CycleWorkList& ready) noexcept {
  std::uint32_t count = 0;
  while (count < std::uint32_t(kCapacity)) {
    CycleWork* work = ready.PopFront();
    if (work == nullptr) break;
    items_[count++] = work;
  }
  state_.store(Word(count, 0), std::memory_order_release);
  return static_cast<std::int32_t>(count);
}

CycleWork* WorkQueue::Claim(bool& last) noexcept {
  std::uint64_t word = state_.load(std::memory_order_acquire);
  for (;;) {
    const auto count = static_cast<std::uint32_t>(word >> 32);
    const auto cursor = static_cast<std::uint32_t>(word);
    if (cursor >= count) return nullptr;
    if (state_.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
      last = cursor + 1 == count;
      return items_[cursor];
    }
  }
}

bool WorkQueue::IsEmpty() const noexcept {
  const std::uint64_t word = state_.load(std::memory_order_acquire);
  return static_cast<std::uint32_t>(word) >= static_cast<std::uint32_t>(word >> 32);
}
