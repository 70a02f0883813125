#pragma once
// How much of the engine thread's time feeding sound data takes: the share
// of wall-clock time spent feeding, measured over at least a second, held
// at its peak and decaying linearly to 0 between one and three seconds
// after the peak was taken. Times are 64-bit milliseconds of a monotonic
// clock.

#include <cstdint>

class StreamLoadMeter {
 public:
  static constexpr std::int64_t kEvaluateMs = 1000;
  static constexpr std::int64_t kDecayEndMs = 3000;

  // One feeding phase took `spentMs`; at `nowMs` it ended.
  void Add(std::int64_t spentMs, std::int64_t nowMs) noexcept;

  // The held load as readers see it at `nowMs`: itself for a second, then
  // falling linearly to 0 at three seconds.
  float Read(std::int64_t nowMs) const noexcept;
  // The held load and when it was taken, before any decay. The engine
  // thread measures under its hold of the project lock; other threads read
  // while they keep it out.
  float Held() const noexcept { return held_; }
  std::int64_t HeldSinceMs() const noexcept { return heldSinceMs_; }

 private:
  static float Decayed(float value, std::int64_t elapsedMs) noexcept;

  float held_ = 0.0f;
  std::int64_t heldSinceMs_ = 0;
  std::int64_t streamingMs_ = 0;
  bool started_ = false;
};
