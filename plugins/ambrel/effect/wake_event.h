#pragma once

// An auto-reset event: Signal never blocks and wakes one Wait.
class WakeEvent {
 public:
  WakeEvent();
  ~WakeEvent();
  WakeEvent(const WakeEvent&) = delete;
  WakeEvent& operator=(const WakeEvent&) = delete;

  void Signal();
  void Wait();

 private:
  void* handle_;
};

// Raises the calling thread to above-normal priority where the system has one.
void RaiseCurrentThreadPriority();
