#pragma once
// The cycle's overload protection and CPU-load figure.
//
// The overload level (0 to 4) rises by one for every re-entered cycle and,
// with bypass on overload, for every second consecutive CPU overload; it
// falls by one every `cycles per step` cycles (about 1/8 s). The CPU load
// is the processing time of at least 2 ms of audio against 95 % of its
// duration.
//
// Written by the audio cycle (and a re-entering call on another thread);
// read by any thread.

#include <atomic>
#include <cstdint>

class OverloadGuard {
 public:
  static constexpr std::int32_t kMaxLevel = 4;
  static constexpr double kLongGapMicroseconds = 500000.0;

  // rate / (block * 8) + 1: 22 at 44100 Hz and 256 frames.
  void Configure(std::int32_t sampleRate, std::int32_t blockSize) noexcept;

  // A cycle was entered while one runs.
  void OnReentry(std::int64_t nowMs) noexcept;
  // A device lost or repeated a buffer.
  void MarkOverload(std::int64_t nowMs) noexcept { lastOverloadMs_.store(nowMs, std::memory_order_relaxed); }
  // One finished cycle: the level decays.
  void StepRecovery() noexcept;
  // One cycle's processing time; true when it raised the level (a counted
  // CPU overload).
  bool AddCycleTime(double elapsedMicroseconds, std::int32_t frames, bool bypassOnOverload,
                    std::int64_t nowMs) noexcept;

  std::int32_t Level() const noexcept { return level_.load(std::memory_order_acquire); }
  float CpuLoad() const noexcept { return load_.load(std::memory_order_relaxed); }
  // Moves (to an odd value) each time the level falls back to 1.
  std::int32_t RecoveryStamp() const noexcept { return recoveryStamp_.load(std::memory_order_acquire); }
  std::int64_t LastOverloadMs() const noexcept { return lastOverloadMs_.load(std::memory_order_relaxed); }
  std::int32_t CyclesPerStep() const noexcept { return cyclesPerStep_; }

 private:
  void Raise() noexcept;

  std::int32_t sampleRate_ = 44100;
  std::int32_t cyclesPerStep_ = 44100 / (256 * 8) + 1;
  std::atomic<std::int32_t> level_{0};
  std::atomic<std::int32_t> countdown_{0};
  std::atomic<std::int32_t> recoveryStamp_{0};
  std::atomic<float> load_{0.0f};
  std::atomic<std::int64_t> lastOverloadMs_{0};
  std::int32_t consecutiveOverloads_ = 0;
  double frames_ = 0.0;
  double microseconds_ = 0.0;
  bool longGap_ = false;
};
