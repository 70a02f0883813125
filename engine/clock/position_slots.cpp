#include "engine/clock/position_slots.h"

bool PositionSlots::TryWrite(Slot& slot, const PublishedPosition& position) noexcept {
  if (!slot.lock.TryLock()) return false;
  slot.frames.store(position.frames, std::memory_order_relaxed);
  slot.stampNs.store(position.stampNs, std::memory_order_relaxed);
  slot.lock.Unlock();
  return true;
}

bool PositionSlots::Publish(const PublishedPosition& position) noexcept {
  const std::int32_t current = current_.load(std::memory_order_relaxed);
  if (TryWrite(slots_[current], position)) return true;
  const std::int32_t other = current ^ 1;
  if (!TryWrite(slots_[other], position)) return false;
  current_.store(other, std::memory_order_release);
  return true;
}

void PositionSlots::Lock(std::int32_t slot) const noexcept {
  // Held for two loads by readers; the cycle never holds a slot it has not
  // taken with a try, so this waits only for other readers.
  slots_[slot].lock.Lock();
}

void PositionSlots::Unlock(std::int32_t slot) const noexcept {
  slots_[slot].lock.Unlock();
}

PublishedPosition PositionSlots::Read() const noexcept {
  const std::int32_t slot = CurrentSlot();
  Lock(slot);
  const PublishedPosition position{slots_[slot].frames.load(std::memory_order_relaxed),
                                   slots_[slot].stampNs.load(std::memory_order_relaxed)};
  Unlock(slot);
  return position;
}
