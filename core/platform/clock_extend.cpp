#include <atomic>

#include "core/platform/clock.h"

std::int64_t ExtendMillisecondTime(std::uint32_t now, std::int64_t& last) noexcept {
  constexpr std::int64_t kWrap = std::int64_t(1) << 32;
  std::int64_t candidate = (last & ~(kWrap - 1)) | std::int64_t(now);
  // A low value far below the last one is the clock after a wrap; a high
  // value far above it is a late caller from before the last wrap.
  if (candidate < last - kWrap / 2)
    candidate += kWrap;
  else if (candidate > last + kWrap / 2 && candidate >= kWrap)
    candidate -= kWrap;
  if (candidate > last) last = candidate;
  return candidate;
}

std::int64_t MillisecondTime64() noexcept {
  static std::atomic<std::int64_t> latest{0};
  const std::uint32_t now = MillisecondTime();
  std::int64_t seen = latest.load(std::memory_order_acquire);
  for (;;) {
    std::int64_t updated = seen;
    const std::int64_t result = ExtendMillisecondTime(now, updated);
    if (updated == seen || latest.compare_exchange_weak(seen, updated, std::memory_order_acq_rel)) return result;
  }
}
