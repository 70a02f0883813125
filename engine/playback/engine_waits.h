#pragma once
// How the engine thread waits between its passes: idle, one wait of up to
// a second for the wake or the stop event; while playing, up to twenty
// waits of 50 ms that end early on the wake event, a stop, or an edit of a
// playing sequence found after one of them.

#include <atomic>
#include <cstdint>

class EngineWaiter {
 public:
  enum class Woken : std::uint8_t { Wake, Stop, TimedOut };

  static constexpr std::uint32_t kIdleWaitMs = 1000;
  static constexpr std::uint32_t kPlayingWaitMs = 50;
  static constexpr int kPlayingWaitRounds = 20;

  virtual ~EngineWaiter() = default;
  // Waits up to the time-out for the wake or the stop event.
  virtual Woken Wait(std::uint32_t milliseconds) = 0;
};

void WaitWhileIdle(EngineWaiter& waiter);
// The content-edited flag is cleared when the wait ends.
void WaitWhilePlaying(EngineWaiter& waiter, std::atomic<std::uint8_t>& contentEdited);
