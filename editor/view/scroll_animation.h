#pragma once
// An animated scroll of a timeline pane to a time (and a vertical value):
// at most 400 ms, one millisecond per pixel of the distance on screen,
// stepped on the program's heartbeat. Times come from the caller's clock in
// milliseconds.

#include <cstdint>

class ScrollAnimation {
 public:
  static constexpr std::uint32_t kMaxDurationMs = 400;
  // The first step comes one heartbeat into the animation.
  static constexpr std::uint32_t kHeartbeatMs = 25;

  // startColumn and targetColumn are the screen columns of the two times.
  void Begin(std::int64_t startTime, std::int64_t targetTime, int startColumn, int targetColumn, int verticalFrom,
             int verticalTo, std::uint32_t nowMs);

  struct Step {
    std::int64_t time = 0;
    int vertical = 0;
    bool finished = false;
  };
  Step At(std::uint32_t nowMs) const;

  std::uint32_t DurationMs() const { return durationMs_; }
  std::int64_t StartTime() const { return startTime_; }
  std::int64_t TargetTime() const { return targetTime_; }

 private:
  std::int64_t startTime_ = 0;
  std::int64_t targetTime_ = 0;
  int verticalFrom_ = 0;
  int verticalTo_ = 0;
  std::uint32_t startTick_ = 0;
  std::uint32_t durationMs_ = 0;
};
