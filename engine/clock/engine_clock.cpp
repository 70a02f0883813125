/*
 * Turns the last published stream position into a current engine time by adding the system time
 * passed since its stamp. Without attached slots, system time is returned as it is and input
 * stamps pass through unchanged.
 */
#include "engine/clock/engine_clock.h"

#include "core/platform/clock.h"

EngineClock::EngineClock(MillisecondSource source) noexcept
    : source_(source != nullptr ? source : &MillisecondTime64) {}

void EngineClock::Attach(const PositionSlots* slots, std::int32_t sampleRate) noexcept {
  rate_.store(slots != nullptr && sampleRate > 0 ? sampleRate : 0, std::memory_order_relaxed);
  slots_.store(rate_.load(std::memory_order_relaxed) != 0 ? slots : nullptr, std::memory_order_release);
}

std::int64_t EngineClock::Milliseconds() const noexcept { return source_(); }

EngineClock::TimeAndFrames EngineClock::NowAndFrames() const noexcept {
  const PositionSlots* slots = slots_.load(std::memory_order_acquire);
  if (slots == nullptr) return {Milliseconds() * 1000, 0};
  const std::int64_t rate = rate_.load(std::memory_order_relaxed);
  const PublishedPosition p = slots->Read();
  const std::int64_t since = Milliseconds() * 1000 - p.stampNs / 1000;
  // At 48000 Hz, 96000 frames stamped 10 ms ago give 2010000 microseconds and 96480 frames.
  return {p.frames * 1000000 / rate + since, p.frames + since * rate / 1000000};
}

std::int64_t EngineClock::InputStampToEngineTime(std::int64_t stamp) const noexcept {
  const PositionSlots* slots = slots_.load(std::memory_order_acquire);
  if (slots == nullptr) return stamp;
  const std::int64_t rate = rate_.load(std::memory_order_relaxed);
  const PublishedPosition p = slots->Read();
  // The same mapping with the stamp in place of the current time; a stamp older than the published
  // position gives an earlier engine time.
  return stamp - p.stampNs / 1000 + p.frames * 1000000 / rate;
}
