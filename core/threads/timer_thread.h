#pragma once
// The own thread of a timer in kOwnThread mode.

#include "core/threads/thread.h"

class Timer;

class TimerThread : public Thread {
 public:
  explicit TimerThread(Timer& timer) noexcept : timer_(timer) {}
  ~TimerThread() override;

 protected:
  void Run() override;

 private:
  Timer& timer_;
};
