#pragma once
// The wait cursor shown while any wait is open: the first wait remembers
// the cursor it replaced and the last one to end brings it back. Any thread
// may open and close waits; the cursor itself is set only on the thread
// that made the wait cursor (the GUI thread, whose windows show it): a
// wait opened or closed on another thread is shown there at its next idle
// step.

#include <cstdint>
#include <mutex>
#include <thread>

#include "core/signals/deferred_signal.h"

// The system's cursor calls: set returns the cursor it replaced.
struct CursorCalls {
  void* (*loadWaitCursor)();
  void* (*setCursor)(void* cursor);
};
const CursorCalls& SystemCursorCalls();

class WaitCursor {
 public:
  explicit WaitCursor(const CursorCalls& calls = SystemCursorCalls());
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

  void Begin();
  void End();
  std::int32_t Count() const;

 private:
  // Shows what the count asks for, here on the own thread, else there at
  // its idle step.
  void ShowCount();
  // The own thread, under the lock.
  void SetCursors();
  static void ShowRaised(void* self);

  const CursorCalls& calls_;
  void* const waitCursor_;
  const std::thread::id ownThread_;
  mutable std::mutex lock_;
  std::int32_t count_ = 0;
  bool waitShown_ = false;
  void* savedCursor_ = nullptr;
  DeferredSignal countChanged_;
  SignalCallback showCount_;
};
