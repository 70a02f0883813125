#pragma once
// Periodic or one-shot ticks, in one of three modes:
//   kWindow      a thread timer of the GUI thread's message loop; start, stop
//                and ticks on the GUI thread (Windows only);
//   kOwnThread   an own timer thread at above-normal priority, which waits
//                its period after each tick's work (so ticks drift by the
//                work's duration);
//   kMultimedia  a multimedia timer callback on the system's timer thread
//                (Windows only); it calls OnTick only, never the tick signal.
// Add kPeriodic for periodic ticks; without it a timer ticks once and is
// inactive again by the time its tick runs.
//
// Window and thread timers emit the tick signal, then call OnTick. The tick
// signal starts disabled and is enabled by the first Connect, so a timer
// that nobody listens to queues nothing.
//
// The owner stops a timer before destroying what its OnTick uses. Stop may be
// called from inside OnTick; elsewhere it returns only once no tick of this
// timer is running.

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/lists/intrusive_list.h"
#include "core/signals/signal.h"

class TimerThread;
struct TimerPlatform;
struct WindowTimerTag {};

class Timer : public ListNode<WindowTimerTag> {
 public:
  static constexpr std::uint32_t kWindow = 1;
  static constexpr std::uint32_t kOwnThread = 2;
  static constexpr std::uint32_t kMultimedia = 4;
  static constexpr std::uint32_t kPeriodic = 8;

  explicit Timer(std::uint32_t mode);
  virtual ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Runs on each tick after the tick signal; does nothing here.
  virtual void OnTick() {}

  // Enables the tick signal and connects the listener to it.
  void Connect(Signal& listener);

  // Restarts an active timer. A timer whose mode the system cannot provide
  // stays inactive.
  void Start(std::uint32_t periodMs);
  void Stop();

  bool IsActive() const noexcept { return active_.load(); }
  std::uint32_t Mode() const noexcept { return mode_; }
  std::uint32_t Period() const noexcept { return period_.load(std::memory_order_relaxed); }
  // The window or multimedia timer's id; 0 when none runs.
  std::uint64_t Id() const noexcept { return id_.load(); }
  Signal& Tick() noexcept { return tick_; }

 private:
  friend class TimerThread;
  friend struct TimerPlatform;

  bool IsPeriodic() const noexcept { return (mode_ & kPeriodic) != 0; }
  void Fire();
  void WaitForMultimediaCallback() const;
  // The tick steps of the platform's window and multimedia timers.
  static void HandleWindowTimer(std::uint64_t id);
  void HandleMultimediaTick(std::uint64_t id);

  const std::uint32_t mode_;
  std::atomic<bool> active_{false};
  std::atomic<bool> inCallback_{false};
  std::atomic<std::uint32_t> callbackThread_{0};
  std::atomic<std::uint32_t> period_{0};
  std::atomic<std::uint64_t> id_{0};
  std::unique_ptr<TimerThread> thread_;
  Signal tick_;
};

// The multimedia timer resolution in milliseconds (at least 1), chosen by the
// process services at start-up.
void SetMultimediaTimerResolution(std::uint32_t milliseconds) noexcept;
std::uint32_t MultimediaTimerResolution() noexcept;
