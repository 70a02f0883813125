#include "app/platform/wake_heartbeat.h"

void WakeHeartbeat::Tick() {
  void* const window = window_.load();
  if (window == nullptr) return;
  std::int32_t countdown = countdown_.load();
  if (countdown > 0) {
    // The answer may set 0 meanwhile; then the count down is not needed.
    if (!countdown_.compare_exchange_strong(countdown, countdown - 1)) return;
    if (countdown - 1 == 0 && queue_.IsWaiting(window)) {
      std::int32_t expected = 0;
      countdown_.compare_exchange_strong(expected, kTicksPerSecond);
    }
    return;
  }
  countdown_.store(kTicksPerSecond);
  queue_.Post(window);
}
