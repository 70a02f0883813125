#pragma once
// The GUI thread's heartbeat: on every tick of a 25 ms timer thread the main
// window is sent one wake message, never more than one at a time. While a
// message is outstanding the ticks count down a second; when the second is
// over and the message still waits in the GUI thread's queue, the count
// starts again, and when it has gone without being answered, the next tick
// posts a new one.

#include <atomic>
#include <cstdint>

// What the heartbeat needs of the window system. Post runs on the timer
// thread; the queue tells it whether the posted message is still waiting.
class WakeMessageQueue {
 public:
  virtual ~WakeMessageQueue() = default;
  // Posts the wake message to the window; false when the system refused.
  virtual bool Post(void* window) = 0;
  // True while the last posted wake message has not been taken from the
  // GUI thread's queue.
  virtual bool IsWaiting(void* window) = 0;
};

class WakeHeartbeat {
 public:
  static constexpr std::uint32_t kPeriodMs = 25;
  static constexpr std::int32_t kTicksPerSecond = 1000 / kPeriodMs;

  explicit WakeHeartbeat(WakeMessageQueue& queue) : queue_(queue) {}

  // The main window's handle; null while there is none.
  void SetMainWindow(void* window) noexcept { window_.store(window); }
  void* MainWindow() const noexcept { return window_.load(); }

  // One tick of the timer thread.
  void Tick();
  // The GUI thread has answered the wake message: the next tick may post.
  void Answered() noexcept { countdown_.store(0); }

  std::int32_t Countdown() const noexcept { return countdown_.load(); }

 private:
  WakeMessageQueue& queue_;
  std::atomic<void*> window_{nullptr};
  std::atomic<std::int32_t> countdown_{0};  // 0: no wake message outstanding
};
