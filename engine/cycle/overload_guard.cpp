#include "engine/cycle/overload_guard.h"

void OverloadGuard::Configure(std::int32_t sampleRate, std::int32_t blockSize) noexcept {
  sampleRate_ = sampleRate > 0 ? sampleRate : 44100;
  cyclesPerStep_ = blockSize > 0 ? sampleRate_ / (blockSize * 8) + 1 : 1;
}

void OverloadGuard::Raise() noexcept {
  std::int32_t level = level_.load(std::memory_order_relaxed);
  while (level < kMaxLevel && !level_.compare_exchange_weak(level, level + 1, std::memory_order_acq_rel)) {
  }
  countdown_.store(cyclesPerStep_, std::memory_order_relaxed);
}

void OverloadGuard::OnReentry(std::int64_t nowMs) noexcept {
  load_.store(1.0f, std::memory_order_relaxed);
  Raise();
  MarkOverload(nowMs);
}

void OverloadGuard::StepRecovery() noexcept {
  std::int32_t level = level_.load(std::memory_order_acquire);
  if (level <= 0) return;
  const std::int32_t left = countdown_.load(std::memory_order_relaxed) - 1;
  if (left > 0) {
    countdown_.store(left, std::memory_order_relaxed);
    return;
  }
  level = level_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  countdown_.store(level > 0 ? cyclesPerStep_ : 0, std::memory_order_relaxed);
  if (level == 1) {
    const std::int32_t n = recoveryStamp_.load(std::memory_order_relaxed);
    recoveryStamp_.store((n + 1) | 1, std::memory_order_release);
  }
}

bool OverloadGuard::AddCycleTime(double elapsed, std::int32_t frames, bool bypassOnOverload,
                                 std::int64_t nowMs) noexcept {
  if (elapsed < 0.0) return false;
  if (elapsed >= kLongGapMicroseconds && !longGap_) {
    longGap_ = true;  // a stall of the whole system, not of this cycle: ignored once
    return false;
  }
  if (elapsed < kLongGapMicroseconds) longGap_ = false;
  microseconds_ += elapsed;
  frames_ += frames;
  if (frames_ <= sampleRate_ / 500) return false;

  bool raised = false;
  const double budget = frames_ * 1e6 * 0.95 / sampleRate_;
  if (microseconds_ > budget) {
    load_.store(1.0f, std::memory_order_relaxed);
    ++consecutiveOverloads_;
    if (bypassOnOverload && consecutiveOverloads_ >= 2) {
      Raise();
      raised = true;
    }
    MarkOverload(nowMs);
  } else {
    if (consecutiveOverloads_ > 0) --consecutiveOverloads_;
    const double ratio = microseconds_ / budget;
    const double load = load_.load(std::memory_order_relaxed);
    // A falling load eases down over one second of audio.
    const double next = ratio < load && frames_ < sampleRate_ ? load - (load - ratio) * frames_ / sampleRate_ : ratio;
    load_.store(static_cast<float>(next), std::memory_order_relaxed);
  }
  frames_ = 0.0;
  microseconds_ = 0.0;
  return raised;
}
