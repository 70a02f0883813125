#pragma once
// The periodic timer behind a held scroll bar button. Its ticks reach a
// listener signal through the signal queue, so the listener runs on the GUI
// thread. The standard timer runs on a timer thread of its own; tests put
// in a factory of their own to step time by hand.

#include <cstdint>
#include <memory>

class Signal;

class RepeatTimer {
 public:
  virtual ~RepeatTimer() = default;
  // Starts, or restarts, periodic ticks.
  virtual void Start(std::uint32_t periodMs) = 0;
  // Returns once no tick of this timer runs any more.
  virtual void Stop() = 0;
};

using RepeatTimerFactory = std::unique_ptr<RepeatTimer> (*)(Signal& listener);

// A timer whose ticks queue listener.
std::unique_ptr<RepeatTimer> MakeRepeatTimer(Signal& listener);
// Null restores the standard timer.
void SetRepeatTimerFactory(RepeatTimerFactory factory) noexcept;
