#include "engine/playback/render/stream_load_meter.h"

#include <algorithm>

void StreamLoadMeter::Add(std::int64_t spentMs, std::int64_t nowMs) noexcept {
  if (!started_) {
    // The first measurement starts the first period.
    started_ = true;
    heldSinceMs_ = nowMs;
  }
  streamingMs_ += spentMs;
  const std::int64_t elapsed = nowMs - heldSinceMs_;
  if (elapsed <= kEvaluateMs) return;
  const float load = std::min(1.0f, float(double(streamingMs_) / double(elapsed)));
  if (load >= Decayed(held_, elapsed)) {
    held_ = load;
    heldSinceMs_ = nowMs;
  }
  streamingMs_ = 0;
}

float StreamLoadMeter::Read(std::int64_t nowMs) const noexcept { return Decayed(held_, nowMs - heldSinceMs_); }

float StreamLoadMeter::Decayed(float value, std::int64_t elapsedMs) noexcept {
  if (elapsedMs < kEvaluateMs) return value;
  if (elapsedMs >= kDecayEndMs) return 0.0f;
  return float(double(value) * double(kDecayEndMs - elapsedMs) / double(kDecayEndMs - kEvaluateMs));
}
