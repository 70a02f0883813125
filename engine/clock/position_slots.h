#pragma once
// The play position the audio cycle publishes once per device buffer: the
// stream position in frames and the system-clock stamp of that buffer, in
// two slots with a lock each. Readers lock the current slot for two loads;
// the cycle only tries, writes the other slot when a reader holds the
// current one and switches to it, and publishes nothing when both are busy.

#include <atomic>
#include <cstdint>

#include "core/threads/try_lock_flag.h"

struct PublishedPosition {
  std::int64_t frames = 0;   // stream position
  std::int64_t stampNs = 0;  // nanoseconds on the 64-bit millisecond clock; 0 without output device
};

class PositionSlots {
 public:
  // Audio cycle: false when both slots were busy.
  bool Publish(const PublishedPosition& position) noexcept;
  // Any other thread.
  PublishedPosition Read() const noexcept;

  // The slot readers take; a reader that holds it for longer (tests) uses
  // Lock and Unlock.
  std::int32_t CurrentSlot() const noexcept { return current_.load(std::memory_order_acquire); }
  void Lock(std::int32_t slot) const noexcept;
  void Unlock(std::int32_t slot) const noexcept;

 private:
  struct Slot {
    mutable TryLockFlag lock;
    std::atomic<std::int64_t> frames{0};
    std::atomic<std::int64_t> stampNs{0};
  };
  bool TryWrite(Slot& slot, const PublishedPosition& position) noexcept;

  Slot slots_[2];
  std::atomic<std::int32_t> current_{0};
};
