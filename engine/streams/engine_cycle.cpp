#include "engine/streams/engine_cycle.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#endif

void SpinUntilClear(const std::atomic<std::uint8_t>& flag) noexcept {
  while (flag.load(std::memory_order_acquire) != 0) {
#if defined(__x86_64__) || defined(_M_X64)
    _mm_pause();
#endif
  }
}

void EngineCycleControl::AwaitSourceRendered(const std::atomic<std::uint8_t>& rendering) noexcept {
  SpinUntilClear(rendering);
}
